// The menu table: every menu's title and entries in display order. An entry's
// text carries its own markup ("#" before the access letter, "-" for a line,
// two spaces before a shortcut hint) and is also the command's identity; and
// the scan codes of the letter keys that Alt letters are read from.
#include "editor/editor.h"

namespace {

// An entry stored only under one operating-system tag, or only where updates are available.
enum Only { ALWAYS, UPDATES, LNXONLY, NOTLNX };

struct MenuText {
  const char *text;  // nullptr ends a menu
  Only only;
};

// Titles open each menu; a null text closes it.
const MenuText menutexts[] = {
    {"File", ALWAYS},
    {"#New", ALWAYS},
    {"#Open...", ALWAYS},
    {"#Save", ALWAYS},
    {"Save #As...", ALWAYS},
    {"-", UPDATES},
    {"#Update", UPDATES},
    {"-", ALWAYS},
    {"E#xit", ALWAYS},
    {nullptr, ALWAYS},
    {"Edit", ALWAYS},
    {"Cu#t  Shift+Del or CTRL+X", ALWAYS},
    {"#Copy  Ctrl+Ins or CTRL+C", ALWAYS},
    {"#Paste  Shift+Ins or CTRL+V", ALWAYS},
    {"Cl#ear  Del", ALWAYS},
    {"Select #All  CTRL+A", ALWAYS},
    {"-", ALWAYS},
    {"#Undo  CTRL+Z", ALWAYS},
    {"#Redo  CTRL+Y", ALWAYS},
    {"-", ALWAYS},
    {"New #SUB...", ALWAYS},
    {"New #FUNCTION...", ALWAYS},
    {nullptr, ALWAYS},
    {"View", ALWAYS},
    {"#SUBs...  F2", ALWAYS},
    {nullptr, ALWAYS},
    {"Search", ALWAYS},
    {"#Find...", ALWAYS},
    {"#Repeat Last Find  F3", ALWAYS},
    {"#Change...", ALWAYS},
    {"#Go to line...", ALWAYS},
    {nullptr, ALWAYS},
    {"Run", ALWAYS},
    {"#Start  F5", ALWAYS},
    {"-", ALWAYS},
    {"Start (#Detached)  Ctrl+F5", ALWAYS},
    {"Make E#xecutable Only  F11", LNXONLY},
    {"Make E#XE Only  F11", NOTLNX},
    {nullptr, ALWAYS},
    {"Options", ALWAYS},
    {"#Display...", ALWAYS},
    {"#Language...", ALWAYS},
    {"#Code layout...", ALWAYS},
    {"#Update...", UPDATES},
    {"#Backup/Undo...", ALWAYS},
    {"-", ALWAYS},
    {"#About...", ALWAYS},
    {nullptr, ALWAYS},
};

bool stored(Only only, const std::string &ostag) {
  switch (only) {
    case UPDATES: return updatesavailable(ostag);
    case LNXONLY: return ostag == "LNX";
    case NOTLNX: return ostag != "LNX";
    default: return true;
  }
}

}  // namespace

void buildmenutable(Editor &ed) {
  int32 m = 1, i = 0;
  for (const MenuText &t : menutexts) {
    if (!t.text) {
      ed.menus.menuitemcount[m] = i - 1;
      ed.menus.menucount = (int16)m;
      m++;
      i = 0;
      continue;
    }
    if (!stored(t.only, ed.link.ostag)) continue;
    ed.menus.menutable[m][i++] = t.text;
  }
}

void buildmenubarline(Editor &ed) {
  std::string line = "   ";
  for (int32 m = 1; m <= ed.menus.menucount; m++) line += ed.menus.menutable[m][0] + "  ";
  if ((int32)line.size() < ed.settings.editorwidth) line.resize((size_t)ed.settings.editorwidth, ' ');
  ed.menus.menubarline = line;
}

int32 menutitleat(const Editor &ed, int32 x) {
  int32 start = 3;
  for (int32 m = 1; m <= ed.menus.menucount; m++) {
    int32 length = (int32)ed.menus.menutable[m][0].size();
    if (x >= start && x <= start + length + 1) return m;
    start += length + 2;
  }
  return 0;
}

int32 menutitlekey(const Editor &ed, const std::string &key, bool plainletters) {
  auto upper = [](uint8 c) { return (uint8)(c >= 'a' && c <= 'z' ? c - 32 : c); };
  for (int32 m = 1; m <= ed.menus.menucount; m++) {
    const std::string &title = ed.menus.menutable[m][0];
    if (title.empty()) continue;
    uint8 letter = upper((uint8)title[0]);
    if (plainletters && key.size() == 1 && upper((uint8)key[0]) == letter) return m;
    if (key.size() == 2 && ed.keys.altletterscan[letter] == upper((uint8)key[1])) return m;
  }
  return 0;
}

void buildaltletterscan(Editor &ed) {
  // The letter keys by keyboard row: Q to P, A to L, Z to M.
  const char *rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  const int16 first[] = {16, 30, 44};
  for (int r = 0; r < 3; r++)
    for (int k = 0; rows[r][k]; k++) ed.keys.altletterscan[(unsigned char)rows[r][k]] = (int16)(first[r] + k);
}
