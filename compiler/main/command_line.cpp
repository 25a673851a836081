// The command line: "-c" (either case) at the start of the trimmed arguments takes
// the console road with the rest as the file; anything else is the editor's file.
#include "compiler/main/startup.h"
#include "compiler/state/state.h"
#include "compiler/source/basic_str.h"

void readcommandline(const std::string &commandtext) {
  MainModule &m = compiler.mainmodule;
  m.commandlinefile = commandtext;
  std::string t = bas::ltrim(bas::rtrim(commandtext));
  if (bas::lcase(bas::left(t, 2)) == "-c") {
    m.commandlinefile = bas::ltrim(bas::mid(t, 3));
    m.road = ROAD_CONSOLE;
  } else {
    m.road = ROAD_EDITOR;
  }
}
