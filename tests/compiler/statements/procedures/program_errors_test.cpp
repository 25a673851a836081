// Compile errors of whole programs with SUBs and FUNCTIONs, from the console road:
// the message and the line it names.
#include "tests/compiler/main/main_test.h"

namespace {

struct ProgramError {
  const char *program;  // lines joined by "|"
  const char *message;
  int32 line;
};

std::string lines(const char *program) {
  std::string text;
  for (const char *p = program; *p; p++) text += *p == '|' ? std::string("\r\n") : std::string(1, *p);
  return text + "\r\n";
}

TEST_F(ConsoleCompileTest, ProceduresThatDoNotCompile) {
  const ProgramError cases[] = {
      // A FUNCTION's name outside its body is a call, never a variable.
      {"g = 3|FUNCTION g|g = 1|END FUNCTION", "Expected variable =", 1},
      {"SUB s|g = 2|END SUB|FUNCTION g|g = 1|END FUNCTION", "Expected variable =", 2},
      {"f = 3|FUNCTION f (a)|f = a|END FUNCTION", "Incorrect number of arguments passed to function", 1},
      {"SUB a|SUB b|END SUB", "Expected END SUB/FUNCTION before SUB", 2},
      {"SUB a|FUNCTION b|END FUNCTION", "Expected END SUB/FUNCTION before FUNCTION", 2},
      {"END SUB", "END SUB without SUB", 1},
      {"PRINT 1|END FUNCTION", "END FUNCTION without FUNCTION", 2},
      // A routine left open is reported at its own line.
      {"SUB a|PRINT 1", "SUB/FUNCTION without END SUB/FUNCTION", 1},
      {"PRINT 1|SUB a|END SUB|FUNCTION f|f = 1", "SUB/FUNCTION without END SUB/FUNCTION", 4},
      {"FOR i = 1 TO 2|SUB a|END SUB", "FOR without NEXT", 1},
      {"SUB a|DO|END SUB", "DO without LOOP", 2},
      {"SUB a%|END SUB", "Type symbols after a SUB name are invalid", 1},
      {"SUB a (x|END SUB", "Expected )", 1},
      {"SUB a|END SUB|PRINT 1", "Statement cannot be placed between SUB/FUNCTIONs", 3},
      {"CALL a()|SUB a|END SUB", "Expected CALL sub-name (...)", 1},
      {"CALL nosuch", "Expected CALL sub-name [(...)]", 1},
      {"CALL nosuch(1)", "Expected CALL sub-name [(...)]", 1},
      // PRINT and LPRINT are statements of their own, not SUBs that CALL reaches.
      {"PRINT 1|CALL PRINT(\"\")", "Expected CALL sub-name [(...)]", 2},
      {"CALL PRINT", "Expected CALL sub-name [(...)]", 1},
      {"CALL LPRINT(1, 2)", "Expected CALL sub-name [(...)]", 1},
      {"CALL ?(\"x\")", "Expected CALL sub-name [(...)]", 1},
      {"PRINT 1|CALL ABSOLUTE(, 0)", "Expected expression before , or )", 2},
      {"CALL INTERRUPT(&H21, r)", "Expected CALL INTERRUPT (interrupt-no, inregs, outregs)", 1},
      {"INTERRUPTX &H21, r, r, r", "Expected CALL INTERRUPT (interrupt-no, inregs, outregs)", 1},
      {"CALL ABSOLUTE(\"x\", 0)", "Illegal string-number conversion", 1},
      {"a 1|SUB a|END SUB", "SUB does not require any arguments", 1},
      {"s \"x\"|SUB s (n)|END SUB", "Number required for sub", 1},
      {"s 1, 2|SUB s (n, t$)|END SUB", "2nd sub argument requires a string", 1},
      {"PRINT f(\"x\")|FUNCTION f (n)|END FUNCTION", "Number required for function", 1},
      {"DIM v(3)|s v(1)|SUB s (a())|END SUB", "Expected arrayname()", 2},
      {"SUB s (a(), n)|s (a), 1|END SUB", "Expected arrayname()", 2},
      {"DIM v(3) AS INTEGER|s v()|SUB s (a() AS LONG)|END SUB", "Incorrect array type passed to sub", 2},
      {"DIM v(3), m(2, 2)|s v()|s m()|SUB s (a())|END SUB",
       "Passing arrays with a differing number of elements to a SUB/FUNCTION is not supported (yet)", 3},
  };
  for (const ProgramError &k : cases) {
    EXPECT_EQ(compile(lines(k.program)), k.message) << k.program;
    EXPECT_EQ(compiler.pass.sourceline, k.line) << k.program;
  }
}

// END SUB may close a FUNCTION and the other way round; neither is checked.
TEST_F(ConsoleCompileTest, RoutineEndsAreNotMatchedToTheirKind) {
  EXPECT_EQ(compile(lines("PRINT f|FUNCTION f|f = 1|END SUB|SUB s|END FUNCTION")), "");
}

}  // namespace
