// Where a statement goes after the statement start: the declarations that are
// never framed, the block statements with their statement labels, and the framed
// statements compiled inline by the main module. Each list grows as the
// statements it names are built; what none takes is an assignment.
#include "compiler/main/blocks/blocks.h"
#include "compiler/main/declarations/declarations.h"
#include "compiler/main/m2neighbours.h"
#include "compiler/main/mainpass.h"
#include "compiler/main/neighbours.h"
#include "compiler/main/procedures/procedures.h"
#include "compiler/main/program_control.h"
#include "compiler/source/source.h"

namespace {

// The statement in hand as the block statements take it.
BlockStatement blockstatement(const MainPass &mp) {
  BlockStatement s;
  s.upper = mp.upper;
  s.cased = mp.cased;
  s.count = mp.count;
  s.statementnumber = mp.statementnumber;
  s.checkingoff = mp.checkingoff;
  s.lineif = mp.first == "ELSE" ? mp.openlineifs > 0 : mp.implicitendif;
  return s;
}

void applyblockresults(MainPass &mp, const BlockStatement &s) {
  if (!s.layout.empty()) appendlayout(s.layout);
  else compiler.partlayoutset = 1;
  if (s.indentdown) mp.lineindentlevel--;
  mp.statementlabelset = s.labelwritten;
}

} // namespace

bool compiledeclarationstatement() {
  MainPass &mp = mainpass;
  std::string layout;
  bool taken = mainpasslibraryline(mp.upper, mp.cased, layout) || mainpasstypeblock(mp.upper, mp.cased, layout) ||
               compileroutineheader(mp.upper, mp.cased, mp.count, layout) ||
               compileroutineend(mp.upper, mp.count, layout) || mainpassconst(mp.upper, mp.cased, layout) || mainpassdeftype(mp.upper, mp.cased, layout);
  if (taken) {
    appendlayout(layout);
    return true;
  }
  checkstatementposition(compiler.mainmoduleclosed);
  return false;
}

bool compileblockstatement() {
  MainPass &mp = mainpass;
  BlockStatement s = blockstatement(mp);
  if (!compileblock(s)) return false;
  if (mp.first == "END" && mp.implicitendif) mp.implicitendif = 0;
  applyblockresults(mp, s);
  if (s.eventcheck) statementending();
  if (s.ifthen) mp.ifthenopened = 1;
  return true;
}

bool compileframedstatement() {
  MainPass &mp = mainpass;
  std::string layout;
  if (compiledeclarationcode(mp.upper, mp.cased, layout)) {
    appendlayout(layout);
    return true;
  }
  BlockStatement s = blockstatement(mp);
  if (compileflow(s)) {
    applyblockresults(mp, s);
    return true;
  }
  if (compilefilestatement() || compilestringstatement()) return true;
  return compileprogramcontrol() || compileeventtrap();
}
