// What the Open and Save As dialogs share: the "Path: " line, names typed as
// folders and the ".bas" completion of a typed name.
#include "editor/dialogs/dialogs.h"

void drawfolderline(Editor &ed, const DialogPanel &panel, const std::string &folder) {
  size_t room = (size_t)(panel.w - 11);
  std::string shown = folder;
  bool cut = shown.size() > room;
  if (cut) shown = std::string(3, (char)250) + shown.substr(shown.size() - room);
  ed.host->color(0, 7);
  printat(ed, panel.y + 4, panel.x + 2, "Path: " + shown);
  if (cut) printframeat(ed, panel.y + 4, panel.x + 8, shown.substr(0, 3));
}

bool typedfolder(Editor &ed, std::string &folder, std::string name) {
  const std::string &sep = ed.program.editorpathseparator;
  if (name == ".." || name == ".") name += sep;
  if (name.size() < sep.size() || name.compare(name.size() - sep.size(), sep.size(), sep) != 0) return false;
  folder = absolutedirectory(ed, folder, name);
  return true;
}

void completebasname(std::string &name) {
  if (name.size() < 4 || bas::lcase(name.substr(name.size() - 4)) != ".bas") name += ".bas";
}
