// $INCLUDE: the stack of open include files (level n reads its file as number
// n + 99), the two places a file is looked for, and the context text that ends
// the message of an error inside an included line.
#include "compiler/main/prepass.h"
#include "compiler/source/source.h"

namespace {

void trace(const std::string &text) {
  if (compiler.debugmode) emit(Fragment::Trace, text);
}

// The folder the first attempt looks in: that of the including file.
std::string includefolder() {
  int32 level = compiler.pass.includelevel;
  if (level > 0) return filepathpart(compiler.pass.includefile[level]);
  // An editor program that has no folder yet is looked for only by the bare name.
  return programfolder();
}

}  // namespace

void openinclude(const std::string &requested) {
  trace("Pre-pass:INCLUDE$-ing file:'" + requested + "':On line" + integertext(compiler.pass.sourceline));
  std::string name = requested;
  compiler.pass.includerequested.clear();
  if (compiler.pass.includelevel >= MAXINCLUDELEVEL) compileerror("Too many indwelling INCLUDE files");
  int32 fileno = compiler.pass.includelevel + 100;
  std::string folder = includefolder();
  std::string path = folder + name;
  compiler.pass.openfailmarker = -3;
  bool opened = !folder.empty() && compilerfileopen(fileno, path, COMPILERFILE_INPUT);
  if (!opened) {
    path = name;
    opened = compilerfileopen(fileno, path, COMPILERFILE_INPUT);
  }
  compiler.pass.openfailmarker = 0;
  if (!opened) compileerror("File " + name + " not found");
  int64 size = 0;
  int32 verdict = includablefile(path, MAXINCLUDEBYTES, &size);
  compiler.pass.includedbytes += size;
  if (verdict == INCLUDABLE && compiler.pass.includedbytes > MAXINCLUDEDBYTES) {
    compilerfileclose(fileno);
    compileerror("Included files too large (at most 64 MiB in all)");
  }
  if (verdict != INCLUDABLE) {
    compilerfileclose(fileno);
    if (verdict == INCLUDE_TOO_LARGE) compileerror("File " + name + " too large (at most 16 MiB)");
    compileerror("File " + name + " is not a regular file");
  }
  compiler.pass.includelevel++;
  compiler.pass.includefile[compiler.pass.includelevel] = path;
  compiler.pass.includelinenumber[compiler.pass.includelevel] = 0;
}

std::string includecontexttext() {
  int32 level = compiler.pass.includelevel;
  std::string t = " in line " + integertext(compiler.pass.includelinenumber[level]) + " of " +
                  compiler.pass.includefile[level] + " included";
  if (level > 1) {
    t += " (through ";
    for (int32 i = 1; i < level; i++) {
      if (i > 1) t += i == level - 1 ? " then " : ", ";
      t += compiler.pass.includefile[i];
    }
    t += ")";
  }
  return t;
}

bool nextincludeline(std::string &line) {
  while (compiler.pass.includelevel > 0) {
    int32 fileno = compiler.pass.includelevel + 99;
    if (compilerfileeof(fileno)) {
      compilerfileclose(fileno);
      compiler.pass.includelevel--;
      continue;
    }
    line = compilerfilelineinput(fileno);
    compiler.pass.includelinenumber[compiler.pass.includelevel]++;
    compiler.pass.includecontext = includecontexttext();
    compiler.pass.sourceline--;
    trace("Pre-pass:Feeding INCLUDE$ line:[" + line + "]");
    return true;
  }
  return false;
}
