// Where a statement goes after the statement start: the declarations that are
// never framed, the block statements with their statement labels, and the framed
// statements compiled inline by the main module. Each list grows as the
// statements it names are built; what none takes is an assignment.
#include "compiler/main/declarations/declarations.h"
#include "compiler/main/m2neighbours.h"
#include "compiler/main/mainpass.h"
#include "compiler/main/neighbours.h"
#include "compiler/source/source.h"

namespace {

// GOTO label: a jump within the routine being compiled.
bool compilegoto(MainPass &mp) {
  CompilerState &c = compiler;
  if (!(mp.count == 2 && mp.first == "GOTO")) return false;
  std::string label = elementat(mp.cased, 2);
  if (!checklabelname(label)) compileerror("Invalid label!");
  referencelabel(label);
  appendlayout("GOTO" + c.elementseparator + c.layoutpart);
  compilerfileprint(12, "goto LABEL_" + label + ";");
  return true;
}

} // namespace

bool compiledeclarationstatement() {
  MainPass &mp = mainpass;
  std::string layout;
  bool taken = mainpasslibraryline(mp.upper, mp.cased, layout) || mainpasstypeblock(mp.upper, mp.cased, layout) ||
               mainpassconst(mp.upper, mp.cased, layout) || mainpassdeftype(mp.upper, mp.cased, layout);
  if (taken) {
    appendlayout(layout);
    return true;
  }
  checkstatementposition(compiler.mainmoduleclosed);
  return false;
}

bool compileblockstatement() { return false; }

bool compileframedstatement() {
  MainPass &mp = mainpass;
  std::string layout;
  if (mainpasserase(mp.upper, mp.cased, layout)) {
    appendlayout(layout);
    return true;
  }
  return compilegoto(mp);
}
