// The Change dialog (find and replacement texts, the two options, Find and
// Verify or Change All) and the confirmation panel of the change loop.
#include "editor/dialogs/dialogs.h"

DialogEnd changedialog(Editor &ed) {
  std::string initial = selectedtext(ed);
  // Selected text takes precedence over the previous search text.
  if (initial.empty()) initial = ed.search.findtext;
  Dialog d(ed);
  d.open();
  centerpanel(ed, d.panel, 60, 11, "Change");
  DialogControl *c = d.controls;
  settextbox(c[1], 0, 2, "#Find What", initial);
  settextbox(c[2], 0, 5, "Change #To", ed.search.changetext);
  setcheckbox(c[3], 0, 8, "#Match Upper/Lowercase", ed.search.matchcase);
  setcheckbox(c[4], 0, 9, "#Whole Word", ed.search.wholeword);
  setbuttonrow(c[5], 11, std::string("Find and #Verify") + '\0' + "#Change All" + '\0' + "Cancel");
  DialogEnd result = DIALOG_DONE;
  d.exittest = [&](Dialog &dd) {
    // The three buttons of c[5] have focus 5 to 7. Change All is tested before Enter, so Enter
    // counts as Find and Verify only when no other button was triggered.
    if (dd.key == "\x1b" || (dd.info && dd.focus == 7)) result = DIALOG_CANCELLED;
    else if (dd.info && dd.focus == 6) result = DIALOG_DONE;
    else if (dd.key == "\r" || (dd.info && dd.focus == 5)) result = DIALOG_VERIFY;
    else return false;
    return true;
  };
  d.run();
  // Cancelling returns before the search settings are stored, so the edits made in the dialog are
  // lost.
  if (result == DIALOG_CANCELLED) return result;
  ed.search.matchcase = (int16)c[3].selected;
  ed.search.wholeword = (int16)c[4].selected;
  ed.search.findtext = dialogtext(c[1].text);
  ed.search.changetext = dialogtext(c[2].text);
  // The caller gets the stored search settings and no text has changed yet; Change All is carried
  // out below instead.
  if (result == DIALOG_VERIFY) return result;
  if (changeall(ed)) {
    changedonebox(ed);
    // Set only after a real change, since editorloop ends the call through recordchange when it
    // sees this flag.
    ed.program.textchanged = 1;
  } else {
    notfoundbox(ed);
  }
  return DIALOG_DONE;
}

BoxAnswer changeconfirm(Editor &ed) {
  Dialog d(ed);
  d.boxform = true;
  d.boxletters = "CS";
  d.open();
  d.panel.x = 40 - 45 / 2;
  d.panel.y = 21;
  d.panel.w = 45;
  d.panel.h = 2;
  d.panel.title = dialogtextadd("Change");
  setbuttonrow(d.controls[1], 2, std::string("#Change") + '\0' + "#Skip" + '\0' + "Cancel");
  d.exittest = [](Dialog &dd) { return dd.key == "\x1b" || dd.info != 0; };
  d.run();
  if (d.key == "\x1b") return ANSWER_CANCEL;
  // Escape was handled above, so info holds the button number: 1 changes, 2 skips, the third
  // cancels.
  return d.info == 1 ? ANSWER_YES : d.info == 2 ? ANSWER_NO : ANSWER_CANCEL;
}
