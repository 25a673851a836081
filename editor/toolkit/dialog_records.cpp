// The dialog text pool, centred panels with their frame, shadow and title, and
// labels that mark their access letter.
#include "editor/toolkit/toolkit.h"

namespace {

// Dialog records hold small indexes into this fixed pool instead of strings. Adding counts up
// before storing, so the first index is 1 and 0 can mean "no text" in a record. A reset only sets
// the count back, after which old indexes refer to slots that new texts overwrite. The panel and
// label helpers below read their texts through these indexes or take them directly.
std::string pool[DIALOGPOOLSIZE + 1];
int16 poolcount = 0;

}  // namespace

void dialogtextreset() { poolcount = 0; }

int32 dialogtextadd(const std::string &text) {
  if (poolcount >= DIALOGPOOLSIZE) editorerror(9);
  pool[++poolcount] = text;
  return poolcount;
}

std::string &dialogtext(int32 index) {
  if (index < 0 || index > DIALOGPOOLSIZE) editorerror(9);
  return pool[index];
}

int32 dialogtextcount() { return poolcount; }

void dialogtextset(int32 &index, const std::string &text) {
  // An existing slot is overwritten in place, so repeated changes don't use up the pool.
  if (index == 0) index = dialogtextadd(text);
  else dialogtext(index) = text;
}

void centerpanel(Editor &ed, DialogPanel &panel, int32 width, int32 height, const std::string &title) {
  panel.x = ed.settings.editorwidth / 2 - width / 2;
  panel.y = ed.settings.editorheight / 2 - height / 2;
  panel.w = width;
  panel.h = height;
  if (!title.empty()) panel.title = dialogtextadd(title);
}

void drawpanel(Editor &ed, const DialogPanel &panel) {
  ed.host->color(0, 7);
  drawshadowframe(ed, panel.x, panel.y, panel.w + 2, panel.h + 2);
  if (panel.title) {
    const std::string &title = dialogtext(panel.title);
    int32 t = (int32)title.size() + 2;
    ed.host->color(0, 7);
    // A six-character title has t = 8 with its spaces; at width 80 it starts at 40 - 3 = 37.
    printat(ed, panel.y, ed.settings.editorwidth / 2 - (t - 1) / 2, " " + title + " ");
  }
}

int32 labellength(const std::string &label) {
  int32 n = (int32)label.size();
  // One marker at most is taken off, so a label should hold no more than one "#".
  return label.find('#') != std::string::npos ? n - 1 : n;
}

void printlabel(Editor &ed, const std::string &label) {
  EditorHost &h = *ed.host;
  h.color(0, 7);
  for (char c : label) {
    if (c == '#') {
      if (ed.menus.showaccessletters) h.color(15, 7);
      continue;
    }
    h.print(std::string(1, c), false);
    // The colour goes back after each character, so only the one behind the marker is bright.
    h.color(0, 7);
  }
}

std::vector<std::string> dialogitems(const std::string &text) {
  std::vector<std::string> items;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\0', start);
    if (end == std::string::npos) end = text.size();
    items.push_back(text.substr(start, end - start));
    // Empty parts in the middle are kept, but a separator at the very end adds no item.
    start = end + 1;
  }
  return items;
}

char accessletter(const std::string &label) {
  size_t p = label.find('#');
  if (p == std::string::npos || p + 1 >= label.size()) return 0;
  char c = label[p + 1];
  return c >= 'a' && c <= 'z' ? (char)(c - 32) : c;
}
