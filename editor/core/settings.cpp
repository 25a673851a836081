// The settings of the first call: the key map from "keymap.txt", the settings
// record "options.bin" (completed when short, its values kept within range), the
// screen size and font, and the code page of the upper 128 characters.
#include "editor/editor.h"
#include <cmath>
#include <cstdlib>
#include "runtime/runtime.h"

namespace {

const char *const KEYMAPFILE = "keymap.txt";

// A key-map number: VAL of the text, rounded, kept within 32 bits, low 8 bits.
uint8 keymapnumber(const std::string &text) {
  // The text goes through the runtime's VAL, so the code keeps BASIC's number reading; s is only
  // needed for that call and is freed right after it.
  vxs *s = vxs_new_txt_len(text.data(), (uint32)text.size());
  long double v = func_val(s);
  vxs_free(s);
  // NaN is the one value unequal to itself; it becomes 0 here because converting it to an integer
  // would be undefined.
  if (!(v == v)) v = 0;
  v = std::nearbyint((double)v);
  // The limits come before the cast so that a huge value still fits the integer. 300 gives 44, -1
  // gives 255, and anything above the upper limit gives 255 too.
  if (v > 2147483647.0L) v = 2147483647.0L;
  if (v < -2147483648.0L) v = -2147483648.0L;
  return (uint8)((int64)v & 255);
}

// The value is signed, low byte first: bytes FF FF read as -1. The buffer starts as zeros.
int32 getint16(int64 position) {
  uint8 b[2] = {};
  editorfileget(position, b, 2);
  return (int32)(int16)((uint16)b[0] | (uint16)b[1] << 8);
}

void putint16(int64 position, int32 value) {
  uint8 b[2] = {(uint8)value, (uint8)(value >> 8)};
  editorfileput(position, b, 2);
}

// An out-of-range value becomes the fallback, not the nearest limit: a stored width of 2000 gives
// 80, not 1000.
int32 within(int32 v, int32 low, int32 high, int32 fallback) { return v < low || v > high ? fallback : v; }

}  // namespace

// Fills three parallel lists whose element 0 is a placeholder, so entries run from 1 to
// keymapcount.
void readkeymap(Editor &ed) {
  ed.keys.keymapkeys.assign(1, std::string());
  ed.keys.keymapcode.assign(1, 0);
  ed.keys.keymapfired.assign(1, 0);
  ed.keys.keymapcount = 0;
  editorfileopen(KEYMAPFILE, EDITORFILE_BINARY);
  // A file without content is deleted again, and the map stays empty.
  if (editorfilelength() == 0) {
    editorfileclose();
    editorfilekill(KEYMAPFILE);
    return;
  }
  editorfileclose();
  editorfileopen(KEYMAPFILE, EDITORFILE_INPUT);
  int32 n = 0;
  while (!editorfileeof()) {
    std::string line = editorfilelineinput();
    // Blank lines take no entry, so n stays in step with the lists.
    if (line.empty()) continue;
    n++;
    ed.keys.keymapkeys.push_back(std::string());
    ed.keys.keymapcode.push_back(0);
    ed.keys.keymapfired.push_back(0);
    std::string v;
    for (size_t i = 0; i < line.size(); i++) {
      char c = line[i];
      if (c != ',' && c != '=') {
        v += c;
        continue;
      }
      // Each number before a comma or the equals sign adds one byte to the key: "0,59=65" gives
      // the key bytes 0 and 59 and the code 65.
      ed.keys.keymapkeys[n] += (char)keymapnumber(v);
      v.clear();
      if (c == '=') {
        // The whole rest of the line is the code. A line without an equals sign keeps code 0, and
        // its text after the last comma is dropped.
        ed.keys.keymapcode[n] = keymapnumber(line.substr(i + 1));
        break;
      }
    }
  }
  editorfileclose();
  // Set last, so a read that fails midway leaves the count at 0.
  ed.keys.keymapcount = n;
}

void readoptions(Editor &ed) {
  editorfileopen(OPTIONSFILE, EDITORFILE_BINARY);
  // Opening for output empties the short file before the defaults go in. The record is 12 + 1024 +
  // 8 = 1044 bytes, which puts the LONG written after it exactly at 1045 and ends the file at
  // 1048.
  if (editorfilelength() < OPTIONS_COMPLETESIZE) {
    editorfileclose();
    editorfileopen(OPTIONSFILE, EDITORFILE_OUTPUT);
    editorfileclose();
    editorfileopen(OPTIONSFILE, EDITORFILE_BINARY);
    std::string record;
    auto add16 = [&](int32 v) { record += (char)(uint8)v, record += (char)(uint8)(v >> 8); };
    for (int32 v : {1, 1, 4, 80, 25, 0}) add16(v);
    std::string font = DEFAULTFONTFILE;
    font.resize(OPTION_FONTFILESIZE, ' ');
    record += font;
    for (int32 v : {21, 1, 1, 0}) add16(v);  // automatic apply off
    editorfileput(1, record.data(), (int32)record.size());
    editorfileputlong(OPTION_UPDATELASTDAY, ed.link.updatelastday);
    editorfileclose();
    editorfileopen(OPTIONSFILE, EDITORFILE_BINARY);
  }
  // Each test asks whether the field's last byte exists: 1050 for the code page, 1054 for the undo
  // limit. The code page goes first, so the file grows without a gap.
  if (editorfilelength() < OPTION_CODEPAGE + 1) putint16(OPTION_CODEPAGE, 0);
  if (editorfilelength() < OPTION_UNDOLIMIT + 3) editorfileputlong(OPTION_UNDOLIMIT, 100);
  ed.settings.autospacing = getint16(OPTION_AUTOSPACING) ? 1 : 0;
  ed.settings.autoindent = getint16(OPTION_AUTOINDENT) ? 1 : 0;
  ed.settings.indentsize = within(getint16(OPTION_INDENTSIZE), 0, 64, 4);
  ed.settings.editorwidth = within(getint16(OPTION_WIDTH), 80, 1000, 80);
  ed.settings.editorheight = within(getint16(OPTION_HEIGHT), 25, 1000, 25);
  ed.settings.customfont = getint16(OPTION_CUSTOMFONT) ? 1 : 0;
  std::string font(OPTION_FONTFILESIZE, ' ');
  editorfileget(OPTION_FONTFILE, &font[0], OPTION_FONTFILESIZE);
  size_t end = font.find_last_not_of(' ');
  // The padding blanks are cut off; a field of blanks alone gives an empty name.
  ed.settings.fontfile = end == std::string::npos ? std::string() : font.substr(0, end + 1);
  ed.settings.fontrowheight = within(getint16(OPTION_FONTROWHEIGHT), 8, 100, 21);
  ed.settings.updatecheck = within(getint16(OPTION_UPDATECHECK), 0, 1, 1);
  ed.settings.updateoncedaily = within(getint16(OPTION_UPDATEONCEDAILY), 0, 1, 1);
  ed.settings.updateautoapply = within(getint16(OPTION_UPDATEAUTOAPPLY), 0, 1, 0);
  ed.link.updatelastday = editorfilegetlong(OPTION_UPDATELASTDAY);
  ed.settings.codepage = within(getint16(OPTION_CODEPAGE), 0, 27, 0);
  ed.settings.undolimit = within(editorfilegetlong(OPTION_UNDOLIMIT), 10, 2000, 100);
  editorfileclose();
}

void applywindowsize(Editor &ed) {
  EditorHost &h = *ed.host;
  try {
    h.width(ed.settings.editorwidth, ed.settings.editorheight);
  } catch (const EditorRuntimeError &) {
    // A screen too large to be made: the standard size instead.
    ed.settings.editorwidth = 80;
    ed.settings.editorheight = 25;
    h.width(80, 25);
  }
}

// Counts whole cells only: a limit 1920 wide with cells 9 wide holds 213 columns. A cell size of 0
// gives 0, which makes applyscreensize fall back to the standard size.
void largestscreen(Editor &ed, int32 font, int32 &columns, int32 &rows) {
  int32 w = 0, h = 0, cw = 0, ch = 0;
  ed.host->windowlimit(w, h);
  ed.host->fontcell(font, cw, ch);
  columns = cw > 0 ? w / cw : 0;
  rows = ch > 0 ? h / ch : 0;
}

// The stored size and font, or 80 x 25 with the built-in font when the font
// cannot be loaded or the window cannot hold the size in its cells: a setting
// that cannot start never keeps the editor from starting.
void applyscreensize(Editor &ed) {
  EditorHost &h = *ed.host;
  int32 handle = 16;
  if (ed.settings.customfont) {
    try {
      handle = h.loadfont(ed.settings.fontfile, ed.settings.fontrowheight);
    } catch (const EditorRuntimeError &) {
      handle = -1;
    }
  }
  int32 columns = 0, rows = 0;
  if (handle > 0) largestscreen(ed, handle, columns, rows);
  if (handle <= 0 || ed.settings.editorwidth > columns || ed.settings.editorheight > rows) {
    // Only a font loaded above is freed; 16 is the built-in one.
    if (handle > 0 && handle != 16) h.freefont(handle);
    handle = 16;
    ed.settings.editorwidth = 80;
    ed.settings.editorheight = 25;
  }
  applywindowsize(ed);
  h.font(16);
  if (handle != 16) {
    try {
      // A font that loaded can still fail to be selected; it is then freed and the built-in font
      // chosen again. The handle is stored only after success.
      h.font(handle);
      ed.settings.fonthandle = handle;
      return;
    } catch (const EditorRuntimeError &) {
      h.freefont(handle);
      h.font(16);
    }
  }
  // Reached only with the built-in font in use, so the settings in memory are brought in line with
  // it; the settings file is not touched here.
  if (ed.settings.customfont) {
    ed.settings.customfont = 0;
    ed.settings.fontfile = DEFAULTFONTFILE;
    ed.settings.fontrowheight = 21;
  }
}

void applycodepage(Editor &ed) {
  if (ed.settings.codepage < 1 || ed.settings.codepage > 27) return;
  const std::string &table = ed.link.codepagetable[ed.settings.codepage];
  for (int32 c = 128; c <= 255; c++) {
    uint32 u = 0;
    // Each character has 8 hexadecimal digits at 8 times its code, so 128 starts at offset 1024.
    // "000020AC" gives 8364; a table that ends too early leaves 0, which is replaced below.
    if (table.size() >= (size_t)(c * 8 + 8))
      u = (uint32)std::strtoul(table.substr((size_t)c * 8, 8).c_str(), nullptr, 16);
    if (u == 0) u = 9744;
    ed.host->mapunicode(c, (int32)u);
  }
}
