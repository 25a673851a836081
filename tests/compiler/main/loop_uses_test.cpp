// The uses of numeric variables that the emitters record in a FOR loop's code
// (compiler.uses, the range of its record) against a scan of the code they
// wrote: every use the text shows is on record, of the same kind, so the loop
// pass, which decides from the records, never keeps in a register a variable
// that the code reaches in a way it was not told of.
#include "tests/compiler/main/main_test.h"
#include "tests/compiler/main/variable_uses_scan.h"

namespace {

class LoopUses : public ConsoleCompileTest {
 protected:
  // The uses the scan finds in each FOR loop of main.txt that its record lacks.
  std::vector<std::string> unrecorded() {
    std::vector<std::string> lines, missing;
    std::string text = read_file("internal/temp/main.txt");
    for (size_t from = 0; from < text.size();) {
      size_t end = text.find('\n', from);
      if (end == std::string::npos) end = text.size();
      lines.push_back(text.substr(from, end - from - (end > from && text[end - 1] == '\r')));
      from = end + 1;
    }
    for (const LoopRecord &l : compiler.loops) {
      size_t first = 0;
      while (first < lines.size() && lines[first] != l.first) first++;
      std::string code;
      for (size_t k = first; k < lines.size(); k++) {
        code += lines[k] + "\n";
        if (lines[k] == l.exit) break;
      }
      EXPECT_LT(first, lines.size()) << l.first;
      std::vector<VariableUse> recorded(compiler.uses.begin() + (std::ptrdiff_t)l.uses,
                                        compiler.uses.begin() + (std::ptrdiff_t)l.enduses);
      for (const VariableUse &u : scanuses(code, compiler.numericpointers)) {
        bool found = false;
        for (const VariableUse &r : recorded)
          found = found || (u.how == UseKind::Memory
                                ? r.how == UseKind::Memory
                                : r.name == u.name && (u.how != UseKind::Reference || r.how == UseKind::Reference));
        if (!found)
          missing.push_back(std::string(u.how == UseKind::Memory      ? "memory"
                                        : u.how == UseKind::Reference ? "reference "
                                                                      : "value ") +
                            u.name);
      }
    }
    return missing;
  }
  // main.txt of the program after the loop pass, its lines joined by "|".
  std::string registered(const std::string &program) {
    EXPECT_EQ(compile(program), "");
    std::vector<std::string> main;
    for (std::string l : linesof(read_file("internal/temp/main.txt"))) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      main.push_back(l);
    }
    cacheloopvariables(main, {&compiler.loops, &compiler.jumps, &compiler.numericpointers, &compiler.calls,
                              &compiler.uses, &compiler.looplines, &compiler.checks});
    std::string text;
    for (const std::string &l : main) text += l + "|";
    return text;
  }
};

// A loop keeps a variable in a register only where the records show nothing
// else can reach it: its address taken, its pointer given away, a jump out of
// the loop each keep the loop's variables in memory, as the same loop without
// them does not.
TEST_F(LoopUses, WaysOutOfTheRecordsKeepTheVariablesInMemory) {
  struct Case {
    const char *what, *program;
    bool registers;
  } cases[] = {
      {"a plain loop", "FOR i& = 1 TO 10: s& = s& + i&: NEXT\nPRINT s&", true},
      {"its address taken", "FOR i& = 1 TO 10: s& = s& + i&: p& = VARPTR(s&): NEXT\nPRINT s&; p&", false},
      {"its pointer given away", "FOR i& = 1 TO 10: s& = s& + i&: o~%& = _OFFSET(s&): NEXT\nPRINT s&", false},
      {"a GOTO out of the loop", "FOR i& = 1 TO 10: s& = s& + i&: IF s& > 20 THEN GOTO 9\nNEXT\n9 PRINT s&", false},
      {"a by-reference argument", "FOR i& = 1 TO 10: s& = s& + i&: w s&: NEXT\nSUB w (x&)\nx& = x& + 1\nEND SUB",
       false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = registered(c.program);
    EXPECT_EQ(text.find("vr___LONG_S") != std::string::npos, c.registers) << text;
  }
}

TEST_F(LoopUses, EveryUseInALoopIsOnRecord) {
  const char *programs[] = {
      "FOR i& = 1 TO 10: s& = s& + i& * 3: NEXT i&",
      "FOR i& = 1 TO n&: s& = (s& + i&) AND 255: NEXT i&",
      "FOR i& = 1 TO 3: w s&: NEXT\nSUB w (x&)\nx& = x& + 1\nEND SUB",
      "FOR i& = 1 TO 3: CALL w(i&): NEXT\nSUB w (x&)\nx& = x& + 1\nEND SUB",
      "FOR i& = 1 TO 3: t& = t& + twice&(i&): NEXT\nFUNCTION twice& (x&)\ntwice& = x& * 2\nEND FUNCTION",
      "FOR i& = 1 TO 3: p& = VARPTR(s&): o%& = _OFFSET(s&): NEXT",
      "TYPE pair\na AS LONG\nb AS DOUBLE\nEND TYPE\nDIM u AS pair\nFOR i& = 1 TO 3: u.a = u.a + i&: u.b = "
      "u.b / 2: NEXT",
      "DIM a(10) AS LONG\nFOR i& = 1 TO 10: a(i&) = a(i&) + s&: s& = a(i& - 1): NEXT",
      "FOR i& = 1 TO 10: a$ = a$ + CHR$(64 + i&): s& = LEN(a$): NEXT",
      "FOR i& = 1 TO 10: SWAP s&, t&: NEXT",
      "FOR i& = 1 TO 10: INPUT x&: LINE INPUT a$: NEXT",
      "DIM f AS STRING * 4\nFOR i& = 1 TO 10: f = STR$(i&): s& = VAL(f): NEXT",
      "FOR i& = 1 TO 10: POKE i&, s&: s& = PEEK(i&): NEXT",
      "FOR i& = 1 TO 10: READ x&: NEXT\nDATA 1,2,3,4,5,6,7,8,9,10",
      "FOR i& = 1 TO 10: IF s& > 3 THEN s& = 0 ELSE s& = s& + 1\nSELECT CASE i&\nCASE 1: t& = 1\nCASE ELSE: t& "
      "= 2\nEND SELECT\nNEXT",
      "FOR i& = 1 TO 10\nFOR j% = 1 TO i&: s& = s& + j%: NEXT j%\nDO WHILE s& > 100: s& = s& \\ 2: LOOP\nNEXT",
      "SUB q (n&)\nFOR i& = 1 TO n&: t& = t& + n&: n& = n& - 1: NEXT\nEND SUB",
      "FOR i& = 1 TO 10: x! = SQR(i&): y# = x! ^ 2: z~%% = i&: k&& = k&& + z~%%: NEXT",
      "OPEN \"x\" FOR BINARY AS #1\nFOR i& = 1 TO 10: PUT #1, , s&: GET #1, , t&: NEXT",
      "FOR i& = 1 TO 10: PRINT i&; s&: PRINT USING \"###\"; t&: NEXT",
      "FOR i& = 1 TO 10: s& = i& MOD 3: t& = -s&: u% = NOT s&: ON s& GOTO 5: NEXT\n5 END",
      "FOR i& = 1 TO 10: GOSUB 9: NEXT\nEND\n9 s& = s& + 1: RETURN",
  };
  for (const char *program : programs) {
    SCOPED_TRACE(program);
    ASSERT_EQ(compile(program), "");
    EXPECT_EQ(unrecorded(), std::vector<std::string>());
  }
}

}  // namespace
