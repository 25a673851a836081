// The SUBs list: the main module and every SUB and FUNCTION header line with
// its name, kind and arguments; Edit moves the view and cursor to the line.
#include "editor/dialogs/dialogs.h"
#include <cstdlib>

namespace {

// text cut to width, or its first width - 3 characters and three small dots.
std::string field(const std::string &text, int32 width) {
  // The result is exactly width characters, which keeps the columns after it aligned. At width 20
  // a name of 25 characters keeps 17 and gains the dots. A text that is cut needs a width of at
  // least 3.
  if ((int32)text.size() <= width) return text + std::string((size_t)(width - (int32)text.size()), ' ');
  return text.substr(0, (size_t)width - 3) + std::string(3, '\xfa');
}

std::string trimmed(const std::string &t) { return bas::ltrim(bas::rtrim(t)); }

}  // namespace

// Items and lines run in parallel: item k of the text, counted from 1, belongs to lines[k - 1], so
// both must grow together.
SubsList subslist(Editor &ed) {
  SubsList list;
  list.lines.push_back(1);
  list.text = ed.program.programname.empty() ? "Untitled" + ed.link.instancesuffix : ed.program.programname;
  const int32 count = ed.text.linecount, argwidth = ed.settings.editorwidth - 41;
  for (int32 n = 1; n <= count; n++) {
    std::string t = trimmed(buffergetline(ed, n));
    // The upper-case copy serves only the keyword tests; names and arguments are cut from t and
    // keep their case.
    std::string upper = bas::ucase(t), kind;
    size_t keyword = 0;
    // The space in the keyword keeps out a line such as "SUBTOTAL = 1".
    if (upper.compare(0, 4, "SUB ") == 0) kind = "SUB  ", keyword = 4;
    else if (upper.compare(0, 9, "FUNCTION ") == 0) kind = "FUNC ", keyword = 9;
    else continue;
    if (upper.size() >= 7 && upper.compare(upper.size() - 7, 7, " STATIC") == 0)
      t = bas::rtrim(t.substr(0, t.size() - 7));
    list.lines.push_back(n);
    // "SUB STATIC" has been cut to "SUB" by now, 3 characters against a keyword of 4; without the
    // min, substr would throw.
    t = trimmed(t.substr(std::min(keyword, t.size())));
    size_t p = t.find('(');
    std::string name = t, args;
    if (p != std::string::npos) name = bas::rtrim(t.substr(0, p)), args = t.substr(p);
    // The length is given because the leading zero byte, which separates the items, would end a
    // plain C string.
    list.text += std::string("\0\xc3\xc4", 3) + field(name, 20) + " " + kind + field(args, argwidth);
  }
  // While the loop runs it is not known which header is the last, so the closing corner replaces
  // the branch afterwards.
  size_t last = list.text.rfind('\xc3');
  if (last != std::string::npos) list.text[last] = '\xc0';
  return list;
}

DialogEnd subsdialog(Editor &ed) {
  const int32 W = ed.settings.editorwidth, H = ed.settings.editorheight;
  SubsList list = subslist(ed);
  Dialog d(ed);
  d.open();
  centerpanel(ed, d.panel, W - 8, H - 6, "SUBs");
  DialogControl *c = d.controls;
  setlistbox(c[1], 0, 1, W - 12, H - 9, "Program Items", list.text);
  c[1].branchwidth = 2;  // before each SUB and FUNCTION
  c[1].selected = 1;
  setbuttonrow(c[2], H - 6, std::string("#Edit") + '\0' + "#Cancel");
  bool cancelled = false;
  d.exittest = [&](Dialog &dd) {
    cancelled = dd.key == "\x1b" || (dd.info && dd.focus == 3);
    return cancelled || dd.key == "\r" || (dd.info && dd.focus == 2) || (dd.info == 1 && dd.focus == 1);
  };
  d.run();
  if (cancelled) return DIALOG_CANCELLED;
  int32 k = std::abs(c[1].selected);
  int32 line = k >= 1 && k <= (int32)list.lines.size() ? list.lines[(size_t)k - 1] : 1;
  ed.view.cursory = ed.view.viewy = line;
  ed.view.cursorx = ed.view.viewx = 1;
  return DIALOG_DONE;
}
