// The uses of numeric variables and the calls that the emitters record in a FOR
// loop's code (compiler.uses and compiler.calls, the ranges of its record)
// against a scan of the code they wrote: every use the text shows is on record,
// of the same kind, and every call, so the loop pass, which decides from the
// records, never keeps in a register a variable that the code reaches in a way
// it was not told of.
#include "tests/compiler/main/main_test.h"
#include "tests/compiler/main/variable_uses_scan.h"
#include <cctype>
#include <set>

namespace {

class LoopUses : public ConsoleCompileTest {
 protected:
  // The code of each FOR loop of main.txt, from its first line to its exit label.
  std::vector<std::string> loopcode() {
    std::vector<std::string> lines, codes;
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
      codes.push_back(code);
    }
    return codes;
  }
  // The names called in each FOR loop's code (a name before a bracket, outside
  // quoted literals) that its record's calls lack.
  std::vector<std::string> uncalled() {
    std::vector<std::string> codes = loopcode(), missing;
    for (size_t n = 0; n < codes.size() && n < compiler.loops.size(); n++) {
      const LoopRecord &l = compiler.loops[n];
      std::set<std::string> recorded;
      for (size_t k = l.calls; k < l.endcalls && k < compiler.calls.size(); k++)
        recorded.insert(compiler.calls[k].name);
      const std::string &code = codes[n];
      for (size_t k = 0; k < code.size(); k++) {
        char c = code[k];
        if (c == '"' || c == '\'') {
          for (k++; k < code.size() && code[k] != c; k++) k += code[k] == '\\';
          continue;
        }
        if (c != '(') continue;
        size_t b = k;
        while (b > 0 && (std::isalnum((unsigned char)code[b - 1]) || code[b - 1] == '_')) b--;
        std::string name = code.substr(b, k - b);
        if (name.empty() || std::isdigit((unsigned char)name[0]) || name == "if" || name == "while" ||
            name == "switch" || name == "evnt")
          continue;
        if (!recorded.count(name)) missing.push_back(name);
      }
    }
    return missing;
  }
  // The uses the scan finds in each FOR loop of main.txt that its record lacks.
  std::vector<std::string> unrecorded() {
    std::vector<std::string> codes = loopcode(), missing;
    for (size_t n = 0; n < codes.size() && n < compiler.loops.size(); n++) {
      const LoopRecord &l = compiler.loops[n];
      const std::string &code = codes[n];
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

// Every statement's emitter notes the calls it writes, so the loop pass can
// decide from the records alone whether a loop's calls may reach its variables.
TEST_F(LoopUses, EveryCallInALoopIsOnRecord) {
  const char *programs[] = {
      "FOR i& = 1 TO 10: PRINT i&, \"x\"; TAB(5); SPC(2): PRINT: NEXT",
      "FOR i& = 1 TO 10: LPRINT i&; \"a\": LPRINT: NEXT",
      "FOR i& = 1 TO 10: PRINT USING \"##.#\"; i&; TAB(3); \"x\": LPRINT USING \"##\"; i&: NEXT",
      "OPEN \"x\" FOR OUTPUT AS #1\nFOR i& = 1 TO 10: PRINT #1, i&, \"a\"; 5: PRINT #1,: PRINT #1, USING \"#\"; i&: "
      "NEXT",
      "OPEN \"x\" FOR OUTPUT AS #1\nFOR i& = 1 TO 10: WRITE i&, \"a\": WRITE: WRITE #1, i&: WRITE #1,: NEXT",
      "FOR i& = 1 TO 2: READ a$, x, q&&, u~&&: NEXT\nDATA a,1,2,3,b,4,5,6",
      "TYPE t\na AS LONG\nEND TYPE\nDIM p AS t, r AS t\nFOR i& = 1 TO 10: SWAP a$, b$: SWAP s&, t&: SWAP p, r: NEXT",
      "FOR i& = 1 TO 10: INPUT \"x\"; a$: INPUT b, c$: LINE INPUT d$: NEXT",
      "OPEN \"x\" FOR INPUT AS #1\nFOR i& = 1 TO 10: INPUT #1, a$, x: LINE INPUT #1, b$: NEXT",
      "s$ = \"abc\"\nFOR i& = 1 TO 10: MID$(s$, 2, 1) = \"x\": LSET s$ = \"y\": RSET s$ = \"z\": ASC(s$, 2) = 65: NEXT",
      "FOR i& = 1 TO 10: REDIM a(i&) AS LONG: REDIM b(i&) AS STRING: ERASE a, b: NEXT",
      "DIM f(10) AS STRING * 4\nTYPE u\ns AS STRING * 5\nEND TYPE\nDIM v AS u\nFOR i& = 1 TO 10: f(i&) = \"ab\": v.s = "
      "\"c\": NEXT",
      "OPEN \"x\" FOR RANDOM AS #1 LEN = 10\nFOR i& = 1 TO 10: FIELD #1, 5 AS a$: CLOSE #1: CLOSE: NEXT",
      "FOR i& = 1 TO 10: KEY 1, \"x\": ON i& GOTO 5\n5 IF i& > 20 THEN STOP\nIF i& > 30 THEN END\nNEXT",
      "FOR i& = 1 TO 10: IF i& > 20 THEN CLEAR\nIF i& > 30 THEN RUN\nIF i& > 40 THEN SYSTEM\nNEXT",
      "FOR i& = 1 TO 10: GOSUB 9: NEXT\nEND\n9 RETURN",
      "FOR q&& = 1 TO 10: s& = s& + 1: NEXT",
  };
  for (const char *program : programs) {
    SCOPED_TRACE(program);
    ASSERT_EQ(compile(program), "");
    EXPECT_EQ(uncalled(), std::vector<std::string>());
  }
}

}  // namespace
