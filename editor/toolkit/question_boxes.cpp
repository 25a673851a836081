// The question boxes over the editor's screen: a message and a row of Yes, No
// (and Cancel) buttons answered by their letters, Enter, Tab or a press.
#include "editor/toolkit/toolkit.h"

namespace {

// What differs between the boxes; escape is the answer to Esc (ANSWER_NONE ignores it).
struct Question {
  int32 width;
  const char *message;
  int32 column;  // message column after the panel's left border
  const std::string *buttons;
  const char *letters;
  BoxAnswer escape;
};

BoxAnswer ask(Editor &ed, const Question &q, const std::string &title = "", const std::string &text = "") {
  Dialog d(ed);
  d.boxform = true;
  d.boxletters = q.letters;
  d.open();
  const std::string message = q.message ? q.message : text;
  int32 width = q.width;
  if (!q.message) {
    width = (int32)text.size() + 2;
    if (width < (int32)title.size() + 4) width = (int32)title.size() + 4;
  }
  centerpanel(ed, d.panel, width, 4, title);
  setbuttonrow(d.controls[1], 4, *q.buttons);
  d.owndrawing = [&](Dialog &dd) {
    ed.host->color(0, 7);
    printat(ed, dd.panel.y + 2, dd.panel.x + q.column, message);
  };
  BoxAnswer answer = ANSWER_NONE;
  d.exittest = [&](Dialog &dd) {
    // A window close ends even a box that ignores Esc, with no answer.
    if (dd.key == "\x1b" && (q.escape != ANSWER_NONE || ed.closepending)) {
      answer = q.escape;
      return true;
    }
    if (dd.info == 0) return false;
    answer = dd.info == 1 ? ANSWER_YES : dd.info == 3 ? ANSWER_CANCEL : ANSWER_NO;
    return true;
  };
  d.run();
  return answer;
}

const std::string YESNO = std::string("#Yes\0#No", 8);
const std::string YESNOCANCEL = std::string("#Yes\0#No\0#Cancel", 16);

}  // namespace

BoxAnswer savenowbox(Editor &ed) {
  return ask(ed, {40, "Program is not saved. Save it now?", 4, &YESNOCANCEL, "YNC", ANSWER_CANCEL});
}

BoxAnswer overwritebox(Editor &ed) {
  return ask(ed, {35, "File already exists. Overwrite?", 3, &YESNO, "YN", ANSWER_NO});
}

BoxAnswer recoverbox(Editor &ed) {
  return ask(ed, {43, "Recover program from auto-saved backup?", 3, &YESNO, "YN", ANSWER_NONE});
}

BoxAnswer yesnobox(Editor &ed, const std::string &title, const std::string &text) {
  return ask(ed, {0, nullptr, 2, &YESNO, "YN", ANSWER_NO}, title, text);
}
