// The laid-out line that the compiler hands the editor: its layout with the
// separators resolved, in the normal form and in the debug form.
#include <gtest/gtest.h>
#include "compiler/main/main.h"

namespace {

// A layout's text in the test notation: "|" a blank, "~" a join, each as the
// builder writes it in the form in use.
std::string form(std::string s) {
  const std::string blank = LayoutBuilder().blank().text(), join = LayoutBuilder().join().text();
  for (size_t p; (p = s.find_first_of("|~")) != std::string::npos;) s.replace(p, 1, s[p] == '|' ? blank : join);
  return s;
}

TEST(LineLayout, SeparatorsResolvedOutsideStrings) {
  struct Case {
    const char *name;
    int32 debug;
    std::string layout, shown;
  };
  const std::string E = "\r", J = "\n", DE = "\xfa", DJ = "\xf9";
  const Case cases[] = {
      {"none", 0, "", ""},
      {"blanks between elements", 0, "x" + E + "=" + E + "1", "x = 1"},
      {"indentation kept", 0, "  x" + E + "=" + E + "1", "  x = 1"},
      {"join outside quotes", 0, "a" + J + "$" + E + "=" + E + "\"p" + J + "q" + E + "r\"",
       "a$ = \"p" + J + "q" + E + "r\""},
      {"after a closed string", 0, "PRINT" + E + "\"a" + E + "b\"" + J + ";" + E + "c", "PRINT \"a" + E + "b\"; c"},
      {"in a string left open", 0, "PRINT" + E + "\"a" + E + "b" + J, "PRINT \"a" + E + "b" + J},
      {"the debug separators", 1, "a" + DJ + "$" + DE + "=" + DE + "1" + E, "a$ = 1" + E},
      {"normal separators in the debug form", 1, "a" + J + "b" + E + "c", "a" + J + "b" + E + "c"},
  };
  for (const Case &c : cases) {
    setseparators(c.debug);
    compiler.line.layout.assign(c.layout);
    EXPECT_EQ(compilelinelayout(), c.shown) << c.name;
  }
  setseparators(0);
  compiler.line.layout.clear();
}

// Each append in both modes: a blank or none before the text, or none at the
// start of the layout; pieces of other layouts keep their separators.
TEST(LineLayout, BuilderAppends) {
  using Build = void (*)(LayoutBuilder &);
  struct Case {
    const char *name;
    Build build;
    std::string text, debugtext, shown;
  };
  const std::string E = "\r", J = "\n", DE = "\xfa", DJ = "\xf9";
  const Case cases[] = {
      {"elements", [](LayoutBuilder &b) { b.element("x").element("=").element("1"); }, "x" + E + "=" + E + "1",
       "x" + DE + "=" + DE + "1", "x = 1"},
      {"an empty element after one", [](LayoutBuilder &b) { b.element("END").element(""); }, "END" + E, "END" + DE,
       "END "},
      {"an empty element first", [](LayoutBuilder &b) { b.element("").element("x"); }, "x", "x", "x"},
      {"spaced and joined", [](LayoutBuilder &b) { b.append("a").joined("$").spaced("=").spaced("b"); },
       "a" + J + "$" + E + "=" + E + "b", "a" + DJ + "$" + DE + "=" + DE + "b", "a$ = b"},
      {"spaced at the start", [](LayoutBuilder &b) { b.spaced("AS"); }, E + "AS", DE + "AS", " AS"},
      {"separators alone", [](LayoutBuilder &b) { b.append("KEY").blank().append("1").join().append(","); },
       "KEY" + E + "1" + J + ",", "KEY" + DE + "1" + DJ + ",", "KEY 1,"},
      {"joined elements", [](LayoutBuilder &b) { b.joinedelement("IF").joinedelement("x"); }, "IF" + J + "x",
       "IF" + DJ + "x", "IFx"},
      {"a piece of another layout",
       [](LayoutBuilder &b) {
         LayoutBuilder piece;
         piece.append("f").joined("(").joined("1").joined(")");
         b.append("y").spaced("=").spaced(piece);
       },
       "y" + E + "=" + E + "f" + J + "(" + J + "1" + J + ")",
       "y" + DE + "=" + DE + "f" + DJ + "(" + DJ + "1" + DJ + ")", "y = f(1)"},
      {"a string literal", [](LayoutBuilder &b) { b.element("PRINT").element("\"a  b\"").joined(";"); },
       "PRINT" + E + "\"a  b\"" + J + ";", "PRINT" + DE + "\"a  b\"" + DJ + ";", "PRINT \"a  b\";"},

      {"a join alone, then an element", [](LayoutBuilder &b) { b.join().element("x"); }, J + E + "x", DJ + DE + "x",
       " x"},
      {"the empty builder cleared of a join",
       [](LayoutBuilder &b) {
         b.join().clear();
         b.element("x");
       },
       "x", "x", "x"},
  };
  for (const Case &c : cases) {
    for (int32 debug = 0; debug <= 1; debug++) {
      setseparators(debug);
      LayoutBuilder b;
      c.build(b);
      EXPECT_EQ(b.text(), debug ? c.debugtext : c.text) << c.name << " debug " << debug;
      EXPECT_EQ(b.shown(), c.shown) << c.name << " debug " << debug;
    }
  }
  setseparators(0);
}

// The end of a layout: what it ends in, its last character and word, and the
// layout once a trailing blank or join is taken off.
TEST(LineLayout, BuilderEnds) {
  using End = LayoutBuilder::End;
  using Build = void (*)(LayoutBuilder &);
  struct Case {
    const char *name;
    Build build;
    End end;
    char last;
    std::string word, dropped;
  };
  const Case cases[] = {
      {"empty", [](LayoutBuilder &) {}, End::Text, 0, "", ""},
      {"a word", [](LayoutBuilder &b) { b.append("CALL"); }, End::Text, 'L', "CALL", "CALL"},
      {"a blank", [](LayoutBuilder &b) { b.append("CALL").spaced("x").blank(); }, End::Blank, 0, "", "CALL x"},
      {"a join", [](LayoutBuilder &b) { b.append("KEY").spaced("f").joined("(").join(); }, End::Join, 0, "", "KEY f("},
      {"text after a blank", [](LayoutBuilder &b) { b.append("a").spaced("bc"); }, End::Text, 'c', "bc", "a bc"},
      {"text after a join", [](LayoutBuilder &b) { b.append("a").spaced("b").joined("cd"); }, End::Text, 'd', "cd",
       "a bcd"},
      {"a blank then a join", [](LayoutBuilder &b) { b.append("a").blank().join(); }, End::Join, 0, "", "a "},
  };
  for (const Case &c : cases) {
    LayoutBuilder b;
    c.build(b);
    EXPECT_EQ(b.ends(), c.end) << c.name;
    EXPECT_EQ(b.lastchar(), c.last) << c.name;
    EXPECT_EQ(b.lastword(), c.word) << c.name;
    EXPECT_EQ(b.droptrailing().shown(), c.dropped) << c.name;
  }
}

// A layout split at its first blank: each side keeps its own blanks and joins,
// and a blank inside a string literal does not split.
TEST(LineLayout, BuilderSplitsAtFirstBlank) {
  using Build = void (*)(LayoutBuilder &);
  struct Case {
    const char *name;
    Build build;
    bool split;
    std::string before, after;  // text(), "|" a blank, "~" a join
    std::string tail;           // shown() of after once "|z" is read into it
  };
  const Case cases[] = {
      {"no blank", [](LayoutBuilder &b) { b.append("a").joined("$"); }, false, "a~$", "", " z"},
      {"a name and its bounds",
       [](LayoutBuilder &b) { b.append("x").spaced("(").joined("1").spaced("TO").spaced("10").joined(")"); }, true, "x",
       "(~1|TO|10~)", "(1 TO 10) z"},
      {"joins before the blank", [](LayoutBuilder &b) { b.append("a").joined("b").spaced("c"); }, true, "a~b", "c",
       "c z"},
      {"a blank at the end", [](LayoutBuilder &b) { b.append("a").blank(); }, true, "a", "", " z"},
      {"a blank in a string", [](LayoutBuilder &b) { b.append("\"p q\"").spaced("r"); }, true, "\"p q\"", "r", "r z"},
      {"a string left open after it", [](LayoutBuilder &b) { b.append("a").spaced("\"q"); }, true, "a", "\"q", "\"q|z"},
  };
  for (const Case &c : cases) {
    LayoutBuilder b, before, after;
    c.build(b);
    after.append("old");
    EXPECT_EQ(b.splitatfirstblank(before, after), c.split) << c.name;
    EXPECT_EQ(before.text(), form(c.before)) << c.name;
    EXPECT_EQ(after.text(), form(c.after)) << c.name;
    after.append(form("|z"));
    EXPECT_EQ(after.shown(), form(c.tail)) << c.name;
  }
}

// Layout texts handed in piece by piece, with "|" for the element separator and
// "~" for the join separator of the mode: outside string literals they become
// blanks and joins, inside one (also one opened by an earlier piece) they stay;
// text() gives the pieces back as they came.
TEST(LineLayout, BuilderReadsSeparatedTexts) {
  struct Piece {
    bool builder;  // appended as a builder of its own, else as text
    const char *text;
  };
  struct Case {
    const char *name;
    std::vector<Piece> pieces;
    std::string shown;
  };
  const Case cases[] = {
      {"outside strings", {{false, "x|=|f~(~1~)"}}, "x = f(1)"},
      {"inside a string", {{false, "PRINT|\"a|b~c\"~;"}}, "PRINT \"a|b~c\";"},
      {"a string across two texts", {{false, "PRINT|\"a"}, {false, "|b\"~;|c"}}, "PRINT \"a|b\"; c"},
      {"a string across two builders", {{true, "PRINT|\"a"}, {true, "b\""}, {false, "|c"}}, "PRINT \"ab\" c"},
      {"a text in a builder's string", {{true, "PRINT|\"a"}, {false, "|b\"|c"}}, "PRINT \"a|b\" c"},
  };
  for (int32 debug = 0; debug <= 1; debug++) {
    setseparators(debug);
    for (const Case &c : cases) {
      LayoutBuilder b;
      std::string all;
      for (const Piece &p : c.pieces) {
        if (p.builder) b.append(LayoutBuilder(form(p.text)));
        else b.append(form(p.text));
        all += form(p.text);
      }
      EXPECT_EQ(b.shown(), form(c.shown)) << c.name << " debug " << debug;
      EXPECT_EQ(b.text(), all) << c.name << " debug " << debug;
    }
  }
  setseparators(0);
}

}  // namespace
