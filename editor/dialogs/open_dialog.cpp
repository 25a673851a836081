// The Open dialog: a folder's program files and sub-folders, moving through
// folders, and loading the chosen or typed file as the program.
#include "editor/dialogs/dialogs.h"

DialogEnd opendialog(Editor &ed) {
  Dialog d(ed);
  d.open();
  std::string folder = ed.program.programpath;
  int32 h = ed.settings.editorheight;
  centerpanel(ed, d.panel, 70, h - 7, "Open");
  DialogControl &name = d.controls[1], &files = d.controls[2], &paths = d.controls[3], &row = d.controls[4];
  settextbox(name, 0, 2, "File #Name", "");
  setlistbox(files, 0, 5, 32, h - 14, "#Files", listbasfiles(folder));
  setlistbox(paths, 37, 5, 31, h - 14, "#Paths", listsubdirectories(folder));
  setbuttonrow(row, h - 7, OKCANCEL);

  // Both lists must follow each change of folder; the "Path: " line needs no call, since
  // owndrawing holds folder by reference.
  auto relist = [&] {
    dialogtext(files.text) = listbasfiles(folder);
    dialogtext(paths.text) = listsubdirectories(folder);
  };
  d.owndrawing = [&](Dialog &dd) { drawfolderline(ed, dd.panel, folder); };
  DialogEnd result = DIALOG_DONE;
  d.exittest = [&](Dialog &dd) {
    if (dd.key == "\x1b" || (dd.focus == 5 && dd.info != 0)) {
      result = DIALOG_CANCELLED;
      return true;
    }
    // Copied before the accept test below, so a file chosen in the list is the name that gets
    // loaded.
    const std::string &chosen = dialogtext(files.searchtext);
    if (!chosen.empty()) {
      dialogtext(name.text) = chosen;
      name.scroll = (int32)chosen.size();
    }
    // Tested ahead of the general Enter case, which would otherwise try to load the name box's
    // text while the user is moving through folders.
    if (dd.focus == 3 && (dd.key == "\r" || dd.info == 1)) {
      folder = navigatepath(ed.link.ostag, folder, dialogtext(paths.searchtext));
      relist();
      files.selected = -1;
      paths.selected = dd.info == 1 ? -1 : 1;
      return false;
    }
    if (!(dd.key == "\r" || (dd.focus == 2 && dd.info == 1) || (dd.focus == 4 && dd.info != 0))) return false;
    // A copy, so the name box keeps what was typed while the steps below rewrite it: "../game"
    // becomes "../game.bas", then absolutedirectory leaves "game.bas" here and the parent in
    // folder.
    std::string typed = dialogtext(name.text);
    if (typedfolder(ed, folder, typed)) {
      dialogtext(name.text).clear();
      name.scroll = 0;
      relist();
      files.selected = paths.selected = -1;
      return false;
    }
    completebasname(typed);
    folder = absolutedirectory(ed, folder, typed);
    // The program is replaced only once the whole file was read.
    loadprogramfile(ed, folder, typed);
    // The old positions belong to the replaced program and may lie past the new one's last line.
    ed.view.viewx = ed.view.viewy = ed.view.cursorx = ed.view.cursory = 1;
    ed.view.selecting = 0;
    result = DIALOG_DONE;
    return true;
  };
  d.run();
  return result;
}
