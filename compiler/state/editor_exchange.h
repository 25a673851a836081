// The exchange with the editor on the editor road, `compiler.editorexchange`.
#pragma once
#include <string>
#include "runtime/base/types.h"

// The request in hand, the last reply and the driver's state, which last the
// whole editing session.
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
