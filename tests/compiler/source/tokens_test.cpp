// The line formatter's tokens: kinds, texts, suffixes, columns and which touch the
// next, the comment and the continuation of a line; the adapters to and from the
// joined element list.
#include <gtest/gtest.h>
#include "compile_start.h"

namespace {

// A token as "KIND text [suffix] @column" with "+" after one that touches the
// next: N name, # number, S string, Y symbol, D DATA text, C comment mark.
std::string shown(const Token &t) {
  static const char kinds[] = "N#SYDC";
  std::string s = std::string(1, kinds[(int)t.kind]) + " " + t.text;
  if (!t.suffix.empty()) s += " [" + t.suffix + "]";
  s += " @" + std::to_string(t.column);
  if (t.touchesnext) s += "+";
  return s;
}

std::string shown(const std::vector<Token> &tokens) {
  std::string s;
  for (const Token &t : tokens) s += (s.empty() ? "" : " | ") + shown(t);
  return s;
}

struct Row {
  std::string line;
  std::string tokens;
  std::string comment = "";
};

TEST(Tokens, FormattedLines) {
  startcompile();
  const Row rows[] = {
      {"", ""},
      {"x% = 10", "N x% [%] @1 | Y = @4 | # 10 @6"},
      {"PRINT \"hi\";a$", "N PRINT @1 | S \"hi\",2 @7+ | Y ; @11+ | N a$ [$] @12"},
      {"a(1)=b", "N a @1+ | Y ( @2+ | # 1 @3+ | Y ) @4+ | Y = @5+ | N b @6"},
      {"IF a=>b THEN", "N IF @1 | N a @4+ | Y >= @5+ | N b @7 | N THEN @9"},
      {"n = 1.5#", "N n @1 | Y = @3 | # 1.5D+0,1.5# [#] @5"},
      {"v = 7~%%", "N v @1 | Y = @3 | # 7~%%,7~%% [~%%] @5"},
      {"c = &HFFFF", "N c @1 | Y = @3 | Y - @0 | # 1%,&HFFFF% [%] @5"},
      {"d = &H7F`8", "N d @1 | Y = @3 | # 127`8,&H7F`8 [`8] @5"},
      {"s$10 = t$", "N s$10 [$10] @1 | Y = @6 | N t$ [$] @8"},
      {"p.q = 1", "N p @1+ | Y . @2+ | N q @3 | Y = @5 | # 1 @7"},
      {"a.5", "N a @1+ | Y . @2+ | N 5 @3"},
      {"PRINT#1, x", "N PRINT @1+ | Y # @6+ | # 1 @7+ | Y , @8 | N x @10"},
      {"IF x THEN 10 ELSE 20", "N IF @1 | N x @4 | N THEN @6 | # 10 @11 | N ELSE @14 | N GOTO @0 | # 20 @19"},
      {"start:", "N start @1+ | Y : @6 | C ' @0"},
      {"IF x THEN REM why", "N IF @1 | N x @4 | N THEN @6 | C ' @0", "REM why  "},
      {"x = 1 ' note", "N x @1 | Y = @3 | # 1 @5", "' note  "},
      {"DATA 1, \"a b\"", "N DATA @1 | D _13C22216022622 @6"},
      {"DATA", "N DATA @1"},
  };
  for (const Row &r : rows) {
    std::string line = r.line;
    SourceLine source;
    std::string error = compileerrorof([&] { source = formatline(line); });
    EXPECT_EQ(error, "") << r.line;
    EXPECT_EQ(shown(source.tokens), r.tokens) << r.line;
    EXPECT_EQ(source.comment, r.comment) << r.line;
    EXPECT_EQ(source.continuations, 0) << r.line;
  }
}

TEST(Tokens, JoinedListIsTheFormattersList) {
  startcompile();
  const char *lines[] = {"x% = 10: PRINT \"a\";b$", "c = &HFFFF + 1E+300", "IF a THEN 10 ELSE 20",
                         "p.q.r(1).s = 2",          "DATA 1,2: start:",    "IF x THEN REM y"};
  for (const char *text : lines) {
    std::string a = text, b = text;
    compiler.line.commentlayout.clear();
    std::string joined = joinelements(formatline(a).tokens, elementseparator());
    EXPECT_EQ(joined, lineformat(b)) << text;
    EXPECT_EQ(a, b) << text;
    // Back from the list: the same texts, and kinds read from them.
    std::vector<Token> back = tokensof(joined, elementseparator());
    EXPECT_EQ(joinelements(back, elementseparator()), joined) << text;
  }
}

TEST(Tokens, KindsReadFromAList) {
  startcompile();
  const std::string s = elementseparator();
  std::vector<Token> t = tokensof("PRINT" + s + "\"a\",1" + s + "12" + s + ".5" + s + ";" + s + "_x" + s + "_" + s +
                                      "DATA" + s + "_31" + s + ":" + s + "'",
                                  s);
  EXPECT_EQ(shown(t), "N PRINT @0 | S \"a\",1 @0 | # 12 @0 | # .5 @0 | Y ; @0 | N _x @0 | Y _ @0 | N DATA @0 | "
                      "D _31 @0 | Y : @0 | C ' @0");
  EXPECT_TRUE(tokensof("", s).empty());
  EXPECT_EQ(joinelements({}, s), "");
  EXPECT_EQ(t[0].upper, "PRINT");
}

// A line that ends in "_" goes on in the next one: the "_" is gone, nothing
// touches across the join, and the columns count in the line each token is on.
TEST(Tokens, ContinuedLine) {
  startcompile();
  compiler.linefed = 1;
  static std::vector<std::string> next;
  next = {"b + c _", "  + d"};
  compiler.continuationline = [] {
    std::string line = next.front();
    next.erase(next.begin());
    return line;
  };
  compiler.pass.sourceline = 1;
  std::string line = "x = a+_";
  SourceLine source;
  EXPECT_EQ(compileerrorof([&] { source = formatline(line); }), "");
  EXPECT_EQ(shown(source.tokens), "N x @1 | Y = @3 | N a @5+ | Y + @6 | N b @1 | Y + @3 | N c @5 | Y + @3 | N d @5");
  EXPECT_EQ(source.continuations, 2);
  EXPECT_EQ(compiler.line.continued, 1);
  compiler.continuationline = nullptr;
  compiler.linefed = 0;
}

}  // namespace
