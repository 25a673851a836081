// Loading the program named on the command line: the name completed with
// ".bas", a relative name looked up in the folder zelv was started from, its
// folder made absolute, the file read through the compiler's source
// reader and every line cleaned (tabs to stops of 4, line-end and end-of-file
// characters removed) into the buffer in one pass.
#include "editor/dialogs/dialogs.h"

namespace {

std::string cleanloadedline(const Editor &ed, std::string text) {
  for (size_t x; (x = text.find('\t')) != std::string::npos;) text.replace(x, 1, 4 - x % 4, ' ');
  std::string kept;
  kept.reserve(text.size());
  for (char c : text)
    if (!ed.link.strippedchar[(uint8)c]) kept += c;
  return kept;
}

void appendrecord(std::string &buffer, const std::string &text) {
  uint32 l = (uint32)text.size();
  char n[4] = {(char)l, (char)(l >> 8), (char)(l >> 16), (char)(l >> 24)};
  buffer.append(n, 4);
  buffer += text;
  buffer.append(n, 4);
}

}  // namespace

void loadstartprogram(Editor &ed, const std::string &request) {
  std::string name = request.substr(1);
  if (name.size() < 4 || bas::lcase(name.substr(name.size() - 4)) != ".bas") name += ".bas";
  name = fromlaunchfolder(name);
  // A relative name not found in the start folder is the installation folder's.
  if (ed.link.ostag != "WIN" && name[0] != '/') name = currentdirectory() + "/" + name;
  std::string folder = absolutedirectory(ed, ed.program.startdirectory, name);
  loadprogramfile(ed, folder, name);
}

void loadprogramfile(Editor &ed, const std::string &folder, const std::string &name) {
  std::string path = folder + ed.program.editorpathseparator + name;
  ed.link.editorerrorcode = PHASE_FINDFILE;
  editorfileopen(path, EDITORFILE_INPUT);
  editorfileclose();
  ed.link.editorerrorcode = PHASE_ACCESSFILE;
  if (!loadsourcefile(path)) editorerror(75);
  std::string buffer;
  buffer.reserve(sourcebytes() + 8 * sourcelinecount());
  int32 n = 0;
  for (;;) {
    std::string text = nextsourceline();
    if (!text.empty() && text[0] == '\r') break;
    appendrecord(buffer, text.empty() ? text : cleanloadedline(ed, text));
    n++;
  }
  releasesourcefile();
  if (n == 0) {
    bufferreset(ed);
  } else {
    buffer.shrink_to_fit();
    ed.text.lines = std::move(buffer);
    ed.text.linecount = n;
    ed.text.bufferline = 1;
    ed.text.bufferpos = 1;
  }
  ed.link.editorerrorcode = PHASE_EDITOR;
  ed.program.programname = name;
  ed.program.programpath = folder;
  ed.host->title(ed.program.programname + " - ZELV");
}
