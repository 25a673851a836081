// Conditions' event checks: which go (a condition that cannot fail before a
// statement that reaches its own check) and which stay; and the last statement of
// a routine's path whose check goes before it. The programs are compiled and the
// build's passes run on what the main pass wrote and recorded.
#include <algorithm>
#include "main_test.h"

namespace {

class ConditionChecksTest : public MainPassTest {
 protected:
  // main.txt after the passes of the build, for the program; empty when it does
  // not compile.
  std::vector<std::string> built(const std::string &program) {
    fresh();
    keepfilesinmemory(compiler.mainmodule.tempfolder);
    std::string error = compile(program);
    EXPECT_EQ(error, "") << program;
    if (!error.empty()) return {};
    endofcompile();
    generatedpasses();
    return generatedfiles().lines("main.txt");
  }
  static int32 count(const std::vector<std::string> &lines, const std::string &line) {
    return int32(std::count(lines.begin(), lines.end(), line));
  }
};

TEST_F(ConditionChecksTest, OnlyAConditionThatCannotFailBeforeAStatementThatChecksOrCannotFailLosesIt) {
  // The IF or CASE on line 3 (an ELSEIF on line 5) and whether its check goes.
  struct {
    const char *what, *program;
    bool dropped;
    int32 line = 3;
  } cases[] = {
      {"a comparison after a statement", "DIM x AS LONG\nPRINT x\nIF x < 2 THEN\nPRINT x\nEND IF\n", true},
      {"a run of comparisons and logic", "DIM x AS LONG\nPRINT x\nIF x < 2 AND x > 0 OR x = 9 THEN\nPRINT x\nEND IF\n",
       true},
      {"after a label", "DIM x AS LONG\n5\nIF x < 2 THEN\nPRINT x\nEND IF\n", true},
      {"a CASE after its SELECT", "DIM x AS LONG\nSELECT CASE x\nCASE 1\nPRINT x\nEND SELECT\n", true},
      {"before an assignment that cannot fail", "DIM x AS LONG\nPRINT x\nIF x < 2 THEN\nx = 3\nEND IF\n", true},
      {"a CASE before an assignment that cannot fail", "DIM x AS LONG\nSELECT CASE x\nCASE 1\nx = 3\nEND SELECT\n",
       true},
      {"before an assignment that can fail", "DIM x AS LONG\nPRINT x\nIF x < 2 THEN\nx = 1 \\ x\nEND IF\n", true},
      {"a call in the condition", "DIM x AS LONG\nPRINT x\nIF ABS(x) < 2 THEN\nPRINT x\nEND IF\n", false},
      {"a FUNCTION in the condition",
       "DECLARE FUNCTION f& (n&)\nPRINT x&\nIF f&(x&) < 2 THEN\nPRINT x&\nEND IF\nFUNCTION f& (n&)\nf& = n&\nEND "
       "FUNCTION\n",
       false},
      {"an integer division", "DIM x AS LONG\nPRINT x\nIF 1 \\ x = 0 THEN\nPRINT x\nEND IF\n", false},
      {"an array element", "DIM a(5) AS LONG\nPRINT x&\nIF a(1) < 2 THEN\nPRINT x&\nEND IF\n", false},
      {"a string comparison", "DIM s AS STRING\nPRINT x&\nIF s = \"a\" THEN\nPRINT x&\nEND IF\n", false},
      {"after an END IF", "DIM x AS LONG\nIF x THEN x = 2\nIF x < 2 THEN\nPRINT x\nEND IF\n", false},
      {"a DO WHILE", "DIM x AS LONG\nPRINT x\nDO WHILE x < 2\nPRINT x\nLOOP\n", false},
      {"a GOTO after it", "DIM x AS LONG\nPRINT x\nIF x < 2 THEN\nGOTO 9\nEND IF\n9 x = 4\n", false},
      {"a loop after it", "DIM x AS LONG\nPRINT x\nIF x < 2 THEN\nDO WHILE x < 9: x = x + 1: LOOP\nEND IF\n", false},
      {"an ELSEIF", "DIM x AS LONG\nPRINT x\nIF x = 7 THEN\nPRINT x\nELSEIF x < 2 THEN\nPRINT x\nEND IF\n", false, 5},
      // Whether the statement runs on is known by its jumps: a string passed to a
      // SUB is copied by a function of its own, whose return stays inside.
      {"before a SUB's call with a string",
       "PRINT x&\nPRINT x&\nIF x& < 2 THEN\nt \"a\"\nEND IF\nSUB t (a$)\nEND SUB\n", true},
      {"before an EXIT SUB", "SUB t\nPRINT x&\nIF x& < 2 THEN\nEXIT SUB\nEND IF\nEND SUB\n", false},
      {"before a RETURN", "GOSUB 9\nPRINT x&\nIF x& < 2 THEN\nRETURN\nEND IF\n9 RETURN\n", false},
  };
  // Each with statement frames of both forms: blocks, and loops where a RESUME
  // (at the end of the main module) may retry a statement.
  for (const char *end : {"", "RESUME\n"}) {
    for (const auto &k : cases) {
      SCOPED_TRACE(std::string(k.what) + (*end ? ", retried" : ""));
      // (no statement of the main module may follow a routine: those run once)
      std::string program = k.program;
      if (*end && (program.find("END FUNCTION") != std::string::npos || program.find("END SUB") != std::string::npos))
        continue;
      std::vector<std::string> main = built(k.program + std::string(end));
      ASSERT_EQ(compiler.retries, *end != 0);
      // Its check jumps back to its label only where a RESUME may retry it.
      std::string head = "if(vxevent){evnt(" + std::to_string(k.line) + ");" + (*end ? "if(r)goto S_" : "}");
      int32 checks = 0;
      for (const std::string &l : main) checks += *end ? l.compare(0, head.size(), head) == 0 : l == head;
      EXPECT_EQ(checks, k.dropped ? 0 : 1);
    }
  }
}

TEST_F(ConditionChecksTest, TheLastStatementOfAPathThatOnlyCallsRoutinesIsCheckedBeforeIt) {
  // FUNCTION f's line 4 (its IF) with the statements given, and how many of the
  // checks of line 4 go before their statements.
  // Each as it is, and with a RESUME on line 3, so that the frames are loops.
  std::string resume;
  auto program = [&](const std::string &body, const std::string &after = "", const std::string &head = "") {
    return "DECLARE FUNCTION f& (n&)\nDECLARE SUB g (n&)\nPRINT f&(5)" + resume + "\nFUNCTION f& (n&)\n" + head + body +
           "\n" + after + "END FUNCTION\nSUB g (n&)\nIF n& > 0 THEN g n& - 1\nEND SUB\n";
  };
  for (const char *r : {"", ": RESUME"}) {
    resume = r;
    struct {
      const char *what;
      std::string program;
      int32 moved, line;
    } cases[] = {
        {"a recursion in the ELSE", program("IF n& < 2 THEN f& = n& ELSE f& = f&(n& - 1) + f&(n& - 2)"), 1, 5},
        {"a recursion in each", program("IF n& < 2 THEN f& = f&(0) ELSE f& = f&(n& - 1) + 1"), 2, 5},
        {"a SUB's call in the THEN", program("IF n& < 2 THEN g 3 ELSE f& = 1"), 1, 5},
        {"a SUB's own recursion", program("f& = 1"), 1, 8},
        {"a block IF", program("IF n& < 2 THEN\nf& = n&\nELSE\nf& = f&(n& - 1) * 2\nEND IF"), 1, 8},
        {"a variable passed by reference", program("IF n& < 2 THEN f& = n& ELSE f& = f&(n&)"), 0, 5},
        {"a call that can fail", program("IF n& < 2 THEN f& = n& ELSE f& = f&(n& - 1) \\ 2"), 0, 5},
        {"a built-in", program("IF n& < 2 THEN f& = n& ELSE f& = ABS(f&(n& - 1))"), 0, 5},
        {"a statement after the block", program("IF n& < 2 THEN f& = n& ELSE f& = f&(n& - 1)", "n& = n& + 1\n"), 0, 5},
        {"a label after the block", program("IF n& < 2 THEN f& = n& ELSE f& = f&(n& - 1) + 1", "7\n"), 0, 5},
        {"a condition that can fail", program("IF n& \\ 2 < 2 THEN f& = n& ELSE f& = f&(n& - 1) + 1"), 0, 5},
        {"a routine that takes from the pool",
         program("IF n& < 2 THEN f& = n& ELSE f& = f&(n& - 1) + 1", "", "DIM s AS STRING\n"), 0, 6},
        {"inside a loop", program("DO\nIF n& < 2 THEN f& = n& ELSE f& = f&(n& - 1) + 1\nLOOP WHILE 0"), 0, 6},
    };
    for (const auto &k : cases) {
      SCOPED_TRACE(std::string(k.what) + (*r ? ", retried" : ""));
      std::vector<std::string> main = built(k.program);
      ASSERT_EQ(compiler.retries, *r != 0);
      std::string n = std::to_string(k.line);
      // The routine and its twin each have the statements.
      EXPECT_EQ(count(main, "if(vxevent){evnt(" + n + ");r=0;}"), 2 * k.moved);
    }
  }
  // The main module's statements keep their checks after them.
  std::vector<std::string> main = built(program("f& = 1", "", "") + "");
  EXPECT_EQ(count(main, "if(vxevent){evnt(3);r=0;}"), 0);
}

// A condition's check that a pass before rewrote is no longer the recorded check.
TEST(ConditionChecks, ACheckThatALoopPassRewroteStays) {
  const std::string check = "if(vxevent){evnt(5);if(r)goto S_4;}";
  CheckRecord quiet;
  quiet.kind = CheckKind::Condition, quiet.line = 5, quiet.statement = 4, quiet.quiet = quiet.afteracheck = true;
  quiet.next = "if(!vxevent)break;evnt(5);}while(r);", quiet.nextlines = 3;  // the statement after it runs on
  std::vector<std::string> spilled = {"if(!vxevent)break;evnt(4);}while(r);",
                                      "S_4:;",
                                      "if ((-(((int64)(vr___LONG_X))>((int64)( 0 ))))){",
                                      "if(vxevent){{VR_SPILL18 evnt(5);VR_RELOAD18}if(r)goto S_4;}",
                                      "do{",
                                      "vr___LONG_X=0;",
                                      "if(!vxevent)break;evnt(5);}while(r);",
                                      "}"},
                           same = spilled;
  CheckRecord statement;
  CheckRecords checks = {{check, quiet}, {"if(!vxevent)break;evnt(5);}while(r);", statement}};
  EXPECT_EQ(dropconditionchecks(spilled, checks), 0);
  EXPECT_EQ(spilled, same);
  // As written, it goes.
  spilled[3] = check;
  EXPECT_EQ(dropconditionchecks(spilled, checks), 1);
  // The statement is known by its record, whatever its frame's lines read.
  std::vector<std::string> framed = {
      "S_4:;", "if ((-(((int64)(*__LONG_X))>((int64)( 0 ))))){", check, "{", "*__LONG_X=0;", "if(vxevent)evnt(5);}",
      "}"};
  quiet.next = "if(vxevent)evnt(5);}";
  checks = {{check, quiet}, {quiet.next, statement}};
  EXPECT_EQ(dropconditionchecks(framed, checks), 1);
  EXPECT_EQ(std::count(framed.begin(), framed.end(), check), 0);
  // Where a pass moved its check, it stays.
  framed = {"S_4:;",
            "if ((-(((int64)(*__LONG_X))>((int64)( 0 ))))){",
            check,
            "{",
            "*__LONG_X=0;",
            "x=1;",
            "if(vxevent)evnt(5);}",
            "}"};
  EXPECT_EQ(dropconditionchecks(framed, checks), 0);
}

// The last statement of a routine's path has its check moved before it where its
// frame has the form its check's record gives, and only then; its frame and the
// ELSE before it are known by their lines' shapes, not by their text.
TEST(ConditionChecks, ATailsFrameMustHaveItsRecordsForm) {
  const std::string block = "if(vxevent){evnt(5);}}", loop = "if(!vxevent)break;evnt(5);}while(r);";
  const std::string afterelse = "if(vxevent){evnt(6);}}";
  RoutineRecords routines;
  RoutineRecord f;
  f.name = "FUNC_F", f.pool = false;
  routines.routines.push_back(f);
  CheckRecords checks;
  for (const std::string &end : {block, loop, afterelse}) {
    CheckRecord &r = checks[end];
    bool second = end == afterelse;  // a tail only after an ELSE
    r.line = second ? 6 : 5, r.routine = "FUNC_F", r.occurrences[second] = r.tails[second] = 1, r.loop = end == loop;
  }
  const BlockShape blockframe = BlockShape::none().open(BlockKind::Other).framing().alone(),
                   loopframe = BlockShape::none().open(BlockKind::Loop).framing().ending('{'),
                   plainblock = BlockShape::none().open(BlockKind::Other).alone(), none = BlockShape::none(),
                   orelse = BlockShape::elseline();
  struct {
    const char *name, *before;
    BlockShape beforeshape;
    const char *start;
    BlockShape startshape;
    std::string end;
    int32 moved;
  } cases[] = {
      {"a block", "x=1;", none, "{", blockframe, block, 1},
      {"a loop", "x=1;", none, "do{", loopframe, loop, 1},
      {"a loop's frame where the record has a block", "x=1;", none, "do{", loopframe, block, 0},
      {"a block's frame where the record has a loop", "x=1;", none, "{", blockframe, loop, 0},
      {"a brace that is no frame", "x=1;", none, "{", plainblock, block, 0},
      {"a frame whose line is not known", "x=1;", none, "{", BlockShape(), block, 0},
      {"after an ELSE", "}else{", orelse, "{", blockframe, afterelse, 1},
      {"after an ELSE that is not known", "}else{", BlockShape(), "{", blockframe, afterelse, 0},
      {"after a line that is not an ELSE", "x=1;", orelse, "{", blockframe, afterelse, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = {c.before, c.start, "*r=1;", c.end, "goto exit_subfunc;"};
    BlockShapes shapes = {c.beforeshape, c.startshape, none, BlockShape::none().close().framing().ending('}'), none};
    PositionRecords positions;
    EXPECT_EQ(movetailchecks(lines, routines, checks, positions, &shapes), c.moved);
    EXPECT_EQ(shapes.size(), lines.size());
    if (c.moved) {
      std::string check = c.end == afterelse ? "if(vxevent){evnt(6);r=0;}" : "if(vxevent){evnt(5);r=0;}";
      EXPECT_EQ(lines, (std::vector<std::string>{c.before, check, "*r=1;", "goto exit_subfunc;"}));
    }
  }
  // Without the lines' shapes nothing is known of them.
  std::vector<std::string> lines = {"x=1;", "{", "*r=1;", block, "goto exit_subfunc;"};
  PositionRecords positions;
  EXPECT_EQ(movetailchecks(lines, routines, checks, positions), 0);
}

}  // namespace
