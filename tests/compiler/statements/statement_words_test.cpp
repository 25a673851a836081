// The statement record's words: each word by position in upper case and as
// written, ranges of words as element lists, and the record rewritten.
#include <gtest/gtest.h>
#include "compiler/statements/statement.h"
#include "compiler/expr/expr_test.h"

namespace {

Statement recordof(const std::string &notation) {
  Statement s;
  s.settext(elements(notation));
  return s;
}

TEST(StatementWords, WordsByPosition) {
  struct Case {
    const char *statement;
    int32 i;
    const char *upper, *cased;
  };
  const Case cases[] = {
      {"print a$ ; \"MiXed\",5", 1, "PRINT", "print"},
      {"print a$ ; \"MiXed\",5", 2, "A$", "a$"},
      {"print a$ ; \"MiXed\",5", 4, "\"MiXed\",5", "\"MiXed\",5"},  // a literal keeps its case
      {"print a$ ; \"MiXed\",5", 5, "", ""},                        // past the end
      {"print a$ ; \"MiXed\",5", 0, "", ""},
      {"print a$ ; \"MiXed\",5", -3, "", ""},
      {"x", 1, "X", "x"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.statement) + " @" + std::to_string(c.i));
    Statement s = recordof(c.statement);
    EXPECT_EQ(s.word(c.i), c.upper);
    EXPECT_EQ(s.casedword(c.i), c.cased);
    EXPECT_EQ(s.token(c.i).upper, c.upper);
  }
  Statement none = recordof("");
  EXPECT_EQ(none.count, 0);
  EXPECT_EQ(none.word(1), "");
}

TEST(StatementWords, RangesAreElementLists) {
  struct Case {
    int32 first, last;
    const char *upper, *cased;
  };
  const Case cases[] = {
      {1, 5, "CALL SUBX ( \"ab\" )", "call subX ( \"ab\" )"},
      {2, 2, "SUBX", "subX"},
      {3, 9, "( \"ab\" )", "( \"ab\" )"},  // clipped at the end
      {4, 3, "", ""},                      // last before first
      {6, 9, "", ""},                      // first past the end
      {0, 3, "", ""},                      // first before the start
  };
  Statement s = recordof("call subX ( \"ab\" )");
  ASSERT_EQ(s.count, 5);
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
    EXPECT_EQ(notation(elementlist(s.tokens, c.first, c.last, true)), c.upper);
    EXPECT_EQ(notation(elementlist(s.tokens, c.first, c.last, false)), c.cased);
  }
}

TEST(StatementWords, RewrittenRecordKeepsListsAndWordsTogether) {
  Statement s = recordof("line input \"Name\" ; n$");
  s.dropwords(1);
  EXPECT_EQ(s.count, 4);
  EXPECT_EQ(notation(elementlist(s.tokens, 1, s.count, false)), "input \"Name\" ; n$");
  EXPECT_EQ(notation(s.upper), "INPUT \"Name\" ; N$");
  EXPECT_EQ(s.word(1), "INPUT");
  EXPECT_EQ(s.casedword(4), "n$");
  EXPECT_EQ(s.word(5), "");
  s.dropwords(4);
  EXPECT_EQ(s.count, 0);
  EXPECT_EQ(s.upper, "");
  EXPECT_EQ(s.word(1), "");
}

}  // namespace
