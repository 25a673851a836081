// The main pass's own records: the exchange with the editor and the pass in hand
// with its line.
#pragma once
#include <string>
#include "runtime/base/types.h"

// The exchange with the editor on the editor road: the request in hand, the last
// reply and the driver's state, which last the whole editing session.
struct EditorExchange {
  std::string pendingrequest;
  std::string lastreply;
  int32 editorresult = 0;
  int32 editorpass = 1;  // 1 pre-pass, 2 main pass
  int32 editorrecompile = 0;
  int32 editorbuilt = 0;
  int32 editorrunmode = 0;  // 0 run and wait, 1 run without waiting, 2 build only
  int32 editorerrorline = 0;
  std::string editorerrortext;
  int32 editorwidth = 80, editorheight = 25;
};
extern EditorExchange editorexchange;

// The main pass's line in hand, its single-line IF and its statement numbers:
// fresh at each startmainpass.
struct LineState {
  // The line in hand.
  std::string trimmedline;
  std::string originalline;
  std::string lineelements, lineelementsuc;
  int32 linecount = 0;
  uint64 lineversion = 0;  // new at every change of lineelements (linechanged)
  int32 lineindentlevel = 0;
  int32 linedataoffset = 0;
  int32 continueat = 0;
  int32 statementstart = 0;
  int32 checkingoff = 0;
  int32 dotcounter = 0;  // console road: one "." per 100 lines
  // Layout and comment of a line whose $INCLUDE is being read.
  std::string savedlayout, savedcomment;
  int32 savedlayoutvalid = 0;

  // Single-line IF state (one line).
  int32 ifconditionopen = 0, openlineifs = 0, openlineelses = 0, implicitendif = 0;
  int32 ifthenopened = 0;

  // The statement being compiled.
  int32 statementlabelset = 0;
  int32 statementnumber = 0;

  // The line at which the main pass stopped; set once the pass has ended.
  int32 passended = 0;
};

extern LineState linestate;

// Marks lineelements as changed: its version is one no list had before, also in
// an earlier pass or compile.
void linechanged(LineState &mp);
