// The Save As dialog: a folder chosen from its sub-folders and a typed name,
// the overwrite question for a file with content, then the save, after which
// the file is the editor's program.
#include "editor/dialogs/dialogs.h"

DialogEnd saveasdialog(Editor &ed, const std::string &proposed) {
  Dialog d(ed);
  d.open();
  std::string folder = ed.program.programpath;
  int32 h = ed.settings.editorheight;
  centerpanel(ed, d.panel, 48, h - 7, "Save As");
  DialogControl &name = d.controls[1], &paths = d.controls[2], &row = d.controls[3];
  settextbox(name, 0, 2, "File #Name", proposed);
  setlistbox(paths, 0, 5, 44, h - 14, "#Paths", listsubdirectories(folder));
  setbuttonrow(row, h - 7, OKCANCEL);

  d.owndrawing = [&](Dialog &dd) { drawfolderline(ed, dd.panel, folder); };
  bool cancelled = false;
  std::string typed;
  d.exittest = [&](Dialog &dd) {
    if (dd.key == "\x1b" || (dd.focus == 4 && dd.info != 0)) {
      cancelled = true;
      return true;
    }
    if (dd.focus == 2 && (dd.key == "\r" || dd.info == 1)) {
      folder = navigatepath(ed.link.ostag, folder, dialogtext(paths.searchtext));
      dialogtext(paths.text) = listsubdirectories(folder);
      paths.selected = dd.info == 1 ? -1 : 1;
      return false;
    }
    if (!(dd.key == "\r" || (dd.focus == 3 && dd.info != 0))) return false;
    typed = dialogtext(name.text);
    if (typedfolder(ed, folder, typed)) {
      dialogtext(name.text).clear();
      name.scroll = 0;
      dialogtext(paths.text) = listsubdirectories(folder);
      paths.selected = -1;
      return false;
    }
    return true;
  };
  d.run();
  if (cancelled) return DIALOG_CANCELLED;

  completebasname(typed);
  folder = absolutedirectory(ed, folder, typed);
  std::string path = folder + ed.program.editorpathseparator + typed;
  ed.link.editorerrorcode = PHASE_ACCESSFILE;
  editorfileopen(path, EDITORFILE_BINARY);
  int64 length = editorfilelength();
  editorfileclose();
  ed.link.editorerrorcode = PHASE_EDITOR;
  if (length != 0 && overwritebox(ed) == ANSWER_NO) return DIALOG_CANCELLED;
  // The name and folder are taken over only once the file is written.
  saveprogramfile(ed, path);
  ed.program.programname = typed;
  ed.host->title(ed.program.programname + " - ZELV");
  ed.program.programpath = folder;
  return DIALOG_DONE;
}
