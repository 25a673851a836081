// The block stack: the report of blocks left open and its capacity.
#include "blocks_test.h"

namespace {

TEST_F(BlocksTest, OpenBlockReportAtTheOpeningLine) {
  struct Case {
    std::vector<const char *> src;
    const char *message;
    int32 line;
  };
  const Case cases[] = {
      {{"IF i THEN"}, "IF without END IF", 2},
      {{"FOR i = 1 TO 2"}, "FOR without NEXT", 2},
      {{"DO"}, "DO without LOOP", 2},
      {{"DO WHILE i"}, "DO without LOOP", 2},
      {{"WHILE i"}, "WHILE without WEND", 2},
      {{"SELECT CASE i"}, "SELECT CASE without END SELECT", 2},
      {{"SELECT CASE i", "CASE 1"}, "SELECT CASE without END SELECT", 2},
      {{"SELECT CASE i", "CASE ELSE"}, "SELECT CASE without END SELECT", 2},
      {{"WHILE i", "WEND"}, "", 0},
  };
  for (const Case &c : cases) {
    // A new start for each case empties the block stack, which would otherwise still hold the
    // blocks the case before left open.
    SetUp();
    for (const char *s : c.src) line(s);
    EXPECT_EQ(compileerrorof([] { openblockreport(); }), c.message) << c.src[0];
    if (c.line) {
      EXPECT_EQ(compiler.pass.sourceline, c.line) << c.src[0];
    }
  }
}

// A closing statement looks at the innermost block only: LOOP fails inside an open FOR even though
// a DO surrounds it. A DO that already has a condition refuses a second one at its LOOP.
TEST_F(BlocksTest, LoopAndNextMismatches) {
  struct Case {
    std::vector<const char *> before;
    const char *bad, *message;
  };
  const Case cases[] = {
      {{}, "LOOP", "PROGRAM FLOW ERROR!"},
      {{"DO", "FOR i = 1 TO 2"}, "LOOP", "PROGRAM FLOW ERROR!"},
      {{"DO WHILE i"}, "LOOP UNTIL j", "PROGRAM FLOW ERROR!"},
      {{"DO"}, "LOOP i", "LOOP ERROR! Expected WHILE or UNTIL after LOOP."},
      {{"DO"}, "LOOP WHILE a", "LOOP ERROR! Cannot accept a STRING type."},
      {{}, "DO i", "DO ERROR! Expected WHILE or UNTIL after DO."},
      {{}, "DO UNTIL a", "DO ERROR! Cannot accept a STRING type."},
      {{}, "WHILE", "WHILE ERROR! Expected expression after WHILE."},
      {{}, "WHILE a", "WHILE ERROR! Cannot accept a STRING type."},
      {{"DO"}, "WEND", "WEND without WHILE"},
      {{}, "NEXT i", "NEXT without FOR"},
      {{"FOR i = 1 TO 2"}, "NEXT a", "Unsupported variable after NEXT"},
      {{}, "FOR i = 1 STEP 2 TO 5", "Expected FOR name = start TO end"},
      {{}, "FOR i = 1", "Expected FOR name = start TO end"},
      {{}, "FOR i = TO 5", "Expected FOR name = start TO end"},
      {{}, "FOR = 1 TO 5 STEP 1", "Expected FOR name = start TO end STEP increment"},
      {{}, "FOR i = 1 TO 5 STEP", "Expected FOR name = start TO end STEP increment"},
      {{}, "EXIT FOR", "EXIT FOR without FOR"},
      {{"FOR i = 1 TO 2"}, "EXIT DO", "EXIT DO without DO"},
  };
  for (const Case &c : cases) {
    SetUp();
    for (const char *b : c.before) line(b);
    // errorof returns an empty text when nothing is raised, so a statement wrongly accepted fails
    // here as well.
    EXPECT_EQ(errorof(c.bad), c.message) << c.bad;
  }
}

TEST_F(BlocksTest, AThousandBlocksAndNoMore) {
  // statement() is used instead of line() because it lets an error through, so a refusal before
  // the limit ends the test at once.
  for (int32 n = 0; n < MAXBLOCKS; n++) statement("DO");
  // From here the stack is full and stays so for all five openers below, as there is no new start
  // between them.
  EXPECT_EQ(compiler.pass.blocklevel, MAXBLOCKS);
  // One more is the user's program, not the compiler, at fault.
  for (const char *opener : {"DO", "IF i THEN", "FOR i = 1 TO 2", "WHILE i", "SELECT CASE i"})
    EXPECT_EQ(errorof(opener), "Too many nested blocks (at most 1000)") << opener;
}

}  // namespace
