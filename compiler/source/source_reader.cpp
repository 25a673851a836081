// The source reader, reportatline, and the helpers filepathpart and
// fromlaunchfolder.
#include "compiler/source/source_reader.h"
#include <sys/stat.h>
#include "runtime/platform/platform.h"
#include "compiler/source/basic_str.h"
#include "compiler/state/state.h"
#include "compiler/source/files.h"

bool loadsourcefile(const std::string &name) {
  CompilerState &c = compiler;
  bool ok = readsourcebytes(name, c.sourcebuffer);
  if (!ok) c.sourcebuffer.clear();
  if (!c.sourcebuffer.empty() && c.sourcebuffer.back() == 26) c.sourcebuffer.pop_back();
  c.sourcepos = 1;
  return ok;
}

namespace {

// The line that starts at 0-based position p, and in p the start of the next one.
std::string linefrom(const std::string &b, size_t &p) {
  size_t e = b.find_first_of("\r\n", p);
  if (e == std::string::npos) {
    std::string line = b.substr(p);
    p = b.size();
    return line;
  }
  std::string line = b.substr(p, e - p);
  p = e + 1;
  // CR CR LF, which some editors write, is one line end like CR LF.
  if (b[e] == '\r' && b.compare(p, 2, "\r\n") == 0) p += 2;
  else if (p < b.size() && (b[p] == '\r' || b[p] == '\n') && b[p] != b[e]) p++;
  return line;
}

}  // namespace

std::string nextsourceline() {
  CompilerState &c = compiler;
  const std::string &b = c.sourcebuffer;
  if (c.sourcepos < 1) c.sourcepos = 1;
  size_t p = (size_t)c.sourcepos - 1;
  if (p >= b.size()) return "\r";
  std::string line = linefrom(b, p);
  c.sourcepos = (int32)p + 1;
  return line;
}

size_t sourcebytes() { return compiler.sourcebuffer.size(); }

size_t sourcelinecount() {
  size_t lines = 1;
  for (char c : compiler.sourcebuffer)
    if (c == '\n' || c == '\r') lines++;
  return lines;
}

void releasesourcefile() {
  CompilerState &c = compiler;
  c.sourcebuffer.clear();
  c.sourcebuffer.shrink_to_fit();
  c.sourcepos = 1;
}

void reportatline(int32 line) {
  compiler.pass.sourceline = line;
  if (compiler.linefed || line < 1) return;
  auto continued = compiler.pass.continuedfrom.find(line);
  int32 first = continued == compiler.pass.continuedfrom.end() ? line : continued->second;
  const std::string &b = compiler.sourcebuffer;
  size_t p = 0;
  std::string text;
  for (int32 n = 1; n <= line; n++) {
    if (p >= b.size()) return;
    std::string piece = linefrom(b, p);
    if (n < first) continue;
    piece = bas::ltrim(bas::rtrim(piece));
    // A continued line is shown whole, its pieces joined where their "_" stood.
    if (n < line && !piece.empty() && piece.back() == '_') piece = bas::rtrim(piece.substr(0, piece.size() - 1));
    text += (text.empty() || piece.empty() ? "" : " ") + piece;
  }
  compiler.pass.prepassline = compiler.pass.errorfragment = text;
}

std::string filepathpart(const std::string &name) {
  if (compiler.pathseparator.empty()) return "";
  size_t p = name.rfind(compiler.pathseparator[0]);
  return p == std::string::npos ? "" : name.substr(0, p + 1);
}

std::string programfolder() {
  const MainModule &m = compiler.mainmodule;
  if (!compiler.linefed) return filepathpart(m.consolesource);
  // An editor program that has no folder yet has none.
  return m.programpath.empty() ? "" : m.programpath + compiler.pathseparator;
}

std::string fromlaunchfolder(const std::string &name) {
  const std::string &folder = launch_folder();
  if (name.empty() || name[0] == '/' || folder.empty()) return name;
  std::string path = folder + (folder.back() == '/' ? "" : "/") + name;
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? path : name;
}
