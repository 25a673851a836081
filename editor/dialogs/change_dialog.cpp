// The Change dialog (find and replacement texts, the two options, Find and
// Verify or Change All) and the confirmation panel of the change loop.
#include "editor/dialogs/dialogs.h"

std::string changedialog(Editor &ed) {
  std::string initial = selectedtext(ed);
  if (initial.empty()) initial = ed.findtext;
  Dialog d(ed);
  d.open();
  centerpanel(ed, d.panel, 60, 11, "Change");
  DialogControl *c = d.controls;
  c[1].kind = CONTROL_TEXT;
  c[1].cy = 2;
  c[1].label = dialogtextadd("#Find What");
  c[1].text = dialogtextadd(initial);
  c[1].scroll = (int32)initial.size();
  c[2].kind = CONTROL_TEXT;
  c[2].cy = 5;
  c[2].label = dialogtextadd("Change #To");
  c[2].text = dialogtextadd(ed.changetext);
  c[2].scroll = (int32)ed.changetext.size();
  c[3].kind = CONTROL_CHECK;
  c[3].cy = 8;
  c[3].label = dialogtextadd("#Match Upper/Lowercase");
  c[3].selected = ed.matchcase;
  c[4].kind = CONTROL_CHECK;
  c[4].cy = 9;
  c[4].label = dialogtextadd("#Whole Word");
  c[4].selected = ed.wholeword;
  c[5].kind = CONTROL_BUTTONS;
  c[5].cy = 11;
  c[5].text = dialogtextadd(std::string("Find and #Verify") + '\0' + "#Change All" + '\0' + "Cancel");
  c[5].defaultbutton = 1;
  std::string result;
  d.exittest = [&](Dialog &dd) {
    if (dd.key == "\x1b" || (dd.info && dd.focus == 7)) result = "C";
    else if (dd.info && dd.focus == 6) result = "";
    else if (dd.key == "\r" || (dd.info && dd.focus == 5)) result = "V";
    else return false;
    return true;
  };
  d.run();
  if (result == "C") return result;
  ed.matchcase = (int16)c[3].selected;
  ed.wholeword = (int16)c[4].selected;
  ed.findtext = dialogtext(c[1].text);
  ed.changetext = dialogtext(c[2].text);
  if (result == "V") return result;
  if (changeall(ed)) {
    changedonebox(ed);
    ed.textchanged = 1;
  } else {
    notfoundbox(ed);
  }
  return "";
}

std::string changeconfirm(Editor &ed) {
  Dialog d(ed);
  d.boxform = true;
  d.boxletters = "CS";
  d.open();
  d.panel.x = 40 - 45 / 2;
  d.panel.y = 21;
  d.panel.w = 45;
  d.panel.h = 2;
  d.panel.title = dialogtextadd("Change");
  DialogControl &b = d.controls[1];
  b.kind = CONTROL_BUTTONS;
  b.cy = 2;
  b.text = dialogtextadd(std::string("#Change") + '\0' + "#Skip" + '\0' + "Cancel");
  b.defaultbutton = 1;
  d.exittest = [](Dialog &dd) { return dd.key == "\x1b" || dd.info != 0; };
  d.run();
  if (d.key == "\x1b") return "C";
  return d.info == 1 ? "Y" : d.info == 2 ? "N" : "C";
}
