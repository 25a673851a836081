// Statement records for tests that hand a statement compiler its element lists.
#pragma once
#include <string>
#include "compiler/source/elements.h"
#include "compiler/statements/statement.h"

// Runs compile on the statement; layout receives the layout text it left.
inline bool compileas(StatementCompiler compile, const std::string &upper, const std::string &cased,
                      std::string &layout) {
  Statement s;
  s.settext(cased);
  bool taken = compile(s);
  layout = s.layout.text();
  return taken;
}
