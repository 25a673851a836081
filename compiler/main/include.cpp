// $INCLUDE: the stack of open include files (level n reads its file as number
// n + 99), the two places a file is looked for, and the context text that ends
// the message of an error inside an included line.
#include "compiler/main/prepass.h"
#include "compiler/state/state.h"
#include "compiler/source/source.h"

namespace {

void trace(const std::string &text) {
  if (compiler.debugmode) emit(Fragment::Trace, text);
}

// The folder the first attempt looks in: that of the including file.
std::string includefolder() {
  MainModule &m = mainmodule;
  int32 level = compiler.includelevel;
  if (level > 0) return filepathpart(m.includefile[level]);
  if (!compiler.editormode) return filepathpart(m.consolesource);
  // An editor program that has no folder yet is looked for only by the bare name.
  return m.programpath.empty() ? "" : m.programpath + compiler.pathseparator;
}

}  // namespace

void openinclude(const std::string &requested) {
  CompilerState &c = compiler;
  MainModule &m = mainmodule;
  trace("Pre-pass:INCLUDE$-ing file:'" + requested + "':On line" + integertext(c.sourceline));
  std::string name = requested;
  c.includerequested.clear();
  if (c.includelevel >= MAXINCLUDELEVEL) compileerror("Too many indwelling INCLUDE files");
  int32 fileno = c.includelevel + 100;
  std::string folder = includefolder();
  std::string path = folder + name;
  m.openfailmarker = -3;
  bool opened = !folder.empty() && compilerfileopen(fileno, path, COMPILERFILE_INPUT);
  if (!opened) {
    path = name;
    opened = compilerfileopen(fileno, path, COMPILERFILE_INPUT);
  }
  m.openfailmarker = 0;
  if (!opened) compileerror("File " + name + " not found");
  c.includelevel++;
  m.includefile[c.includelevel] = path;
  c.includelinenumber[c.includelevel] = 0;
}

std::string includecontexttext() {
  CompilerState &c = compiler;
  MainModule &m = mainmodule;
  int32 level = c.includelevel;
  std::string t = " in line " + integertext(c.includelinenumber[level]) + " of " + m.includefile[level] + " included";
  if (level > 1) {
    t += " (through ";
    for (int32 i = 1; i < level; i++) {
      if (i > 1) t += i == level - 1 ? " then " : ", ";
      t += m.includefile[i];
    }
    t += ")";
  }
  return t;
}

bool nextincludeline(std::string &line) {
  CompilerState &c = compiler;
  MainModule &m = mainmodule;
  while (c.includelevel > 0) {
    int32 fileno = c.includelevel + 99;
    if (compilerfileeof(fileno)) {
      compilerfileclose(fileno);
      c.includelevel--;
      continue;
    }
    line = compilerfilelineinput(fileno);
    c.includelinenumber[c.includelevel]++;
    m.includecontext = includecontexttext();
    c.sourceline--;
    trace("Pre-pass:Feeding INCLUDE$ line:[" + line + "]");
    return true;
  }
  return false;
}
