// The Display dialog: the window's size in text cells and its font, the
// built-in one or a fixed-width TrueType file at a row height, stored at bytes
// 7 to 1038 of the settings file.
#include "editor/dialogs/dialogs.h"
#include <algorithm>

namespace {

// A number field's value on OK: an empty field counts as 0, then the limits.
int32 fieldvalue(const DialogControl &c, int32 lowest, int32 highest) {
  int32 v = numberfieldvalue(dialogtext(c.text));
  return v < lowest ? lowest : v > highest ? highest : v;
}

}  // namespace

SettingsChange displaydialog(Editor &ed) {
  EditorHost &h = *ed.host;
  Dialog d(ed);
  d.open();
  centerpanel(ed, d.panel, 60, 16, "Display");
  DialogControl *c = d.controls;
  settextbox(c[1], 16, 2, "#Width", std::to_string(ed.settings.editorwidth));
  settextbox(c[2], 15, 5, "#Height", std::to_string(ed.settings.editorheight));
  setcheckbox(c[3], 0, 8, "Custom #Font:", ed.settings.customfont);
  settextbox(c[4], 10, 10, "File #Name", ed.settings.fontfile);
  settextbox(c[5], 10, 13, "#Row Height (Pixels)", std::to_string(ed.settings.fontrowheight));
  setbuttonrow(c[6], 16, OKCANCEL);

  d.owndrawing = [&](Dialog &dd) {
    h.color(0, 7);
    printat(ed, dd.panel.y + 2, dd.panel.x + 2, "Window Size -");
    h.color(0, 7);
    printat(ed, dd.panel.y + 9, dd.panel.x + 29, " Monospace TTF Font ");
  };
  // The number fields' focus numbers are their record numbers.
  auto numberfield = [&](Dialog &dd, int32 record, size_t longest, int32 smallest) {
    std::string &t = dialogtext(c[record].text);
    numberfieldcheck(t, longest, true, true);
    if (dd.focus != record && numberfieldvalue(t) < smallest) t = std::to_string(smallest);
  };
  d.passcheck = [&](Dialog &dd) {
    numberfield(dd, 1, 3, 80);
    numberfield(dd, 2, 3, 25);
    std::string &name = dialogtext(c[4].text);
    if (name.size() > (size_t)OPTION_FONTFILESIZE) name.resize(OPTION_FONTFILESIZE);
    numberfield(dd, 5, 2, 16);
  };
  if (!d.runokcancel(6)) return SETTINGS_KEPT;

  // The font: a new one is loaded and shown, or the built-in one shown; the
  // old custom font stays loaded until the settings are stored.
  DialogControl &custom = c[3];
  std::string &name = dialogtext(c[4].text);
  int32 rowheight = fieldvalue(c[5], 16, 99);
  bool changed = rowheight != ed.settings.fontrowheight, switchedoff = false;
  if (custom.selected != ed.settings.customfont) {
    if (custom.selected == 0) switchedoff = true;
    else changed = true;
  }
  if (name != ed.settings.fontfile) changed = true;
  bool reload = custom.selected == 1 && changed;
  int32 loaded = 0;
  auto holds80x25 = [&](int32 font) {
    int32 columns = 0, rows = 0;
    largestscreen(ed, font, columns, rows);
    return columns >= 80 && rows >= 25;
  };
  if (reload) {
    loaded = h.loadfont(name, rowheight);
    // A font whose 80 x 25 cells the largest window cannot hold is refused as
    // one that cannot be loaded.
    if (loaded > 0 && !holds80x25(loaded)) {
      h.freefont(loaded);
      loaded = -1;
    }
    if (loaded > 0) {
      try {
        h.font(loaded);
      } catch (const EditorRuntimeError &) {
        h.freefont(loaded);
        loaded = -1;
      }
    }
    if (loaded <= 0) {
      custom.selected = 0;
      name = DISPLAYFALLBACKFONT;
      dialogtext(c[5].text) = "21";
    }
  }
  if (switchedoff || (reload && loaded <= 0)) h.font(16);

  // No more cells than the largest window holds in the font now in use.
  int32 columns = 0, rows = 0;
  largestscreen(ed, custom.selected ? (reload ? loaded : ed.settings.fonthandle) : 16, columns, rows);
  int32 width = fieldvalue(c[1], 80, std::max(80, std::min(999, columns)));
  int32 height = fieldvalue(c[2], 25, std::max(25, std::min(999, rows)));
  int32 customfont = custom.selected ? 1 : 0;
  std::string fontfile = name.substr(0, OPTION_FONTFILESIZE), padded = fontfile;
  padded.resize(OPTION_FONTFILESIZE, ' ');
  rowheight = fieldvalue(c[5], 16, 99);
  try {
    writeoptionbytes(OPTION_WIDTH, optionint16(width) + optionint16(height) + optionint16(customfont) + padded +
                                       optionint16(rowheight));
  } catch (...) {
    // A failed write leaves the editor's font and settings as they were.
    if (switchedoff || reload) h.font(ed.settings.customfont ? ed.settings.fonthandle : 16);
    if (loaded > 0) h.freefont(loaded);
    throw;
  }
  SettingsChange result =
      width != ed.settings.editorwidth || height != ed.settings.editorheight ? SETTINGS_CHANGED : SETTINGS_KEPT;
  int32 oldcustom = ed.settings.customfont, oldhandle = ed.settings.fonthandle;
  ed.settings.editorwidth = width;
  ed.settings.editorheight = height;
  ed.settings.customfont = customfont;
  ed.settings.fontfile = fontfile;
  ed.settings.fontrowheight = rowheight;
  if (reload) ed.settings.fonthandle = loaded > 0 ? loaded : -1;
  if (oldcustom && (switchedoff || reload)) h.freefont(oldhandle);
  return result;
}
