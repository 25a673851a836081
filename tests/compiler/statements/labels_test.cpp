// Label names, GOSUB with its return points and dispatcher cases, RETURN label,
// and ON ... GOTO/GOSUB.
#include "statements_test.h"

namespace {

// Registers a SUB of the program with an argument layout.
void declaresub(const std::string &name, int16 argcount, const std::string &layout = "") {
  // The fields of the shared currentrecord are set between resetid and registerid. The record
  // registered last is then found at idtable[idcount], which OwnNameAloneInsideTheSub relies on.
  resetid();
  compiler.tables.currentrecord.lookupname = bas::ucase(name);
  compiler.tables.currentrecord.displayname = name;
  compiler.tables.currentrecord.routinekind = 2;
  compiler.tables.currentrecord.argcount = argcount;
  compiler.tables.currentrecord.arglayout = layout;
  registerid();
}

// Registers a function returning a LONG, the pointer flag taken off its type. It serves as the
// contrast to the SUBs: its name stays usable as a label before a colon.
void declarefunction(const std::string &name) {
  resetid();
  compiler.tables.currentrecord.lookupname = bas::ucase(name);
  compiler.tables.currentrecord.routinekind = 1;
  compiler.tables.currentrecord.returntype = TYPELONG - ISPOINTER;
  registerid();
}

// One row of the validity table. When result is 0, form and display are not compared, since a
// refused name must leave the caller's strings as they were.
struct LabelCase {
  std::vector<std::string> words;  // one word, or names parted by "." words
  int32 result;
  std::string form;     // C++ form on 1
  std::string display;  // the layout on 1
};

TEST(LabelNames, ValidityTable) {
  startstatements();
  // Forty digits are accepted as a label, while the same digits with a # behind them, forty-one
  // characters, are refused.
  const std::string forty(40, '1');
  const std::vector<LabelCase> cases = {
      {{"100"}, 1, "100", "100"},
      {{"10.5"}, 1, "10p5", "10.5"},
      {{"10.5#"}, 1, "10p5d", "10.5#"},
      {{"20!"}, 1, "20s", "20!"},
      {{"30&"}, 1, "30", "30"},
      {{"40$"}, 0, "", ""},
      {{".5"}, 1, "p5", ".5"},
      {{forty}, 1, forty, forty},
      {{forty + "#"}, 0, "", ""},
      {{"."}, 0, "", ""},
      {{"1.2.3"}, 0, "", ""},
      {{"12a"}, 0, "", ""},
      // The text after a literal's comma is the label as typed; all of it is checked.
      {{"100,100"}, 1, "100", "100"},
      {{"1,x5"}, 0, "", ""},
      {{"1,-5"}, 0, "", ""},
      {{"Retry"}, 1, "RETRY", "Retry"},
      {{"my", ".", "label"}, 1, "MY__ASCII_CHR_046__LABEL", "my.label"},
      {{"my", ".", ".", "label"}, 0, "", ""},
      {{"my", "."}, 0, "", ""},
      // A dotted name as the main pass hands it (one element), or with its dot's
      // C++ form written out, is the same label; its dots must part names.
      {{"my.label"}, 1, "MY__ASCII_CHR_046__LABEL", "my.label"},
      {{"My.Label.2"}, 1, "MY__ASCII_CHR_046__LABEL__ASCII_CHR_046__2", "My.Label.2"},
      {{"my__ASCII_CHR_046__label"}, 1, "MY__ASCII_CHR_046__LABEL", "my__ASCII_CHR_046__label"},
      {{"my", ".", "a.b"}, 1, "MY__ASCII_CHR_046__A__ASCII_CHR_046__B", "my.a.b"},
      {{"my..label"}, 0, "", ""},
      {{"my.label."}, 0, "", ""},
      {{"my.1abel"}, 1, "MY__ASCII_CHR_046__1ABEL", "my.1abel"},
      {{"my.la-bel"}, 0, "", ""},
      {{"a-b"}, 0, "", ""},
      {{"PRINT"}, 0, "", ""},
      {{"goto"}, 0, "", ""},
      {{"CLS"}, 0, "", ""},
      {{""}, 0, "", ""},
      {{}, 0, "", ""},
      {{"a", "b", "c"}, 0, "", ""},
      {{"1", ".", "a"}, 0, "", ""},
  };
  for (const auto &c : cases) {
    std::string text;
    for (const std::string &w : c.words) text += "[" + w + "]";
    SCOPED_TRACE(text);
    // The question marks show whether checklabelname wrote to its outputs: after a refusal both
    // must still be there, which an empty string could not tell from a cleared result.
    std::string label = "?", layout = "?";
    EXPECT_EQ(checklabelname(c.words, label, layout), c.result);
    if (c.result) {
      EXPECT_EQ(label, c.form);
      EXPECT_EQ(layout, c.display);
    } else {
      EXPECT_EQ(label, "?");
      EXPECT_EQ(layout, "?");
    }
    // One word checks alike through the form that takes the word in and gives its C++ form back.
    if (c.words.size() == 1) {
      std::string word = c.words[0];
      // The first call may have filled layout, so it is set back before the second form is tried.
      layout = "?";
      EXPECT_EQ(checklabelname(word, layout), c.result);
      // The word is replaced only on success: "10.5" comes back as "10p5", while "12a" comes back
      // unchanged.
      EXPECT_EQ(word, c.result ? c.form : c.words[0]);
    }
  }
}

// A result of 0 here means that the name before a colon is taken as a call. That needs a SUB
// callable without arguments: "x" has none and the only one of "opt" is optional, "[?]". "needs"
// has a required second argument, "[?],?", and "plain" has one argument with no layout marking it
// optional, so both remain labels, as does the function.
TEST(LabelNames, SubsThatMayBeCalledWithoutArguments) {
  startstatements();
  declaresub("x", 0);
  declaresub("opt", 1, "[?]");
  declaresub("needs", 1, "[?],?");
  declaresub("plain", 1);
  declarefunction("fn");
  std::string layout;
  const std::pair<const char *, int32> withcolon[] = {{"x", 0}, {"opt", 0}, {"needs", 1}, {"plain", 1}, {"fn", 1}};
  for (const auto &c : withcolon) {
    SCOPED_TRACE(c.first);
    std::string label = c.first;
    EXPECT_EQ(checklabelname(label, layout, true), c.second);
  }
  // Just the two names that could be either a call or a label are noted, in upper case; the names
  // accepted as labels are not.
  EXPECT_EQ(compiler.pass.ambiguouslabels, (std::set<std::string>{"X", "OPT"}));
  // Without the colon, and once resolved, the name is a label.
  std::string label = "x";
  EXPECT_EQ(checklabelname(label, layout), 1);
  // The set is keyed by the upper-case form. With X in it, the same check that gave 0 above now
  // gives 1.
  compiler.tables.resolvedlabels.insert("X");
  // The call before turned label into its C++ form, so the name is written again as typed.
  label = "x";
  EXPECT_EQ(checklabelname(label, layout, true), 1);
  EXPECT_EQ(label, "X");
  // An empty text is no label, at a statement start too.
  label = "";
  EXPECT_EQ(checklabelname(label, layout, true), 0);
}

TEST(LabelNames, OwnNameAloneInsideTheSub) {
  startstatements();
  declaresub("password", 0);
  // declaresub leaves runtimename unset, so it is filled in on the record just registered. It is
  // the text that currentsubname has to equal for the name to count as the routine's own.
  compiler.tables.idtable[compiler.tables.idcount].runtimename = "SUB_PASSWORD";
  struct {
    const char *routine;
    bool alone;
    int32 result;
  } cases[] = {
      {"SUB_PASSWORD", true, 1},   // the routine's own label
      {"SUB_PASSWORD", false, 0},  // statements follow: a call, as elsewhere
      {"SUB_OTHER", true, 0},
      {"", true, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.routine) + (c.alone ? " alone" : ""));
    // The check reads the current routine from the compiler's shared state and not from an
    // argument, so each case sets it and the test clears it at the end.
    compiler.pass.currentsubname = c.routine;
    std::string label = "password", layout;
    EXPECT_EQ(checklabelname(label, layout, true, c.alone), c.result);
  }
  compiler.pass.currentsubname.clear();
}

// The return point is pushed before the jump, and RETURN_1 follows the goto, so execution resumes
// just after the GOSUB. The text is the same in the main module and in a routine; only the file
// with the dispatcher cases differs.
const std::vector<std::string> gosub100 = {"return_point_push(1);", "goto LABEL_100;", "RETURN_1:;"};

TEST(Gosub, FirstGosubOfAProgram) {
  startstatements();
  // A line number set by hand, so that firstuseline below can be seen to come from it.
  compiler.pass.sourceline = 7;
  Statement s = compilewith(compilegosub, statement("GOSUB 100"));
  EXPECT_EQ(shown(compiler.line.layout.text()), "GOSUB 100");
  EXPECT_EQ(s.layoutset, 1);
  // The counter holds the next number to give out: it starts at 1, and the one GOSUB has used
  // that.
  EXPECT_EQ(compiler.pass.returnpointcounter, 2);
  ASSERT_EQ(compiler.labels.count, 1);
  // Label records are numbered from 1, so the first one is entries[1]. Its scope 0 is the main
  // module.
  const LabelEntry &e = compiler.labels.entries[1];
  EXPECT_EQ(e.labelstate, 0);
  EXPECT_EQ(e.labeltext, "100");
  EXPECT_EQ(e.labelscope, 0);
  EXPECT_EQ(e.firstuseline, 7);
  EXPECT_EQ(fragmentlines("main.txt"), gosub100);
  EXPECT_EQ(fragmentlines("ret0.txt"), (std::vector<std::string>{"case 1:", "goto RETURN_1;", "break;"}));
}

TEST(Gosub, InsideARoutineTheCasesGoToItsDispatcher) {
  startstatements();
  // The routine's number, 3, selects the dispatcher file ret3.txt and becomes the scope of the
  // label record.
  enterroutine(3, "SUB_FOO");
  compilewith(compilegosub, statement("GOSUB 100"));
  EXPECT_EQ(fragmentlines("main.txt"), gosub100);
  EXPECT_EQ(fragmentlines("ret3.txt"), (std::vector<std::string>{"case 1:", "goto RETURN_1;", "break;"}));
  EXPECT_EQ(compiler.labels.entries[1].labelscope, 3);
}

TEST(Gosub, LabelRecordsAreSharedPerRoutine) {
  startstatements();
  compilewith(compilegosub, statement("GOSUB Retry"));
  compilewith(compilegosub, statement("GOSUB RETRY"));
  // The two spellings differ only in case and share one record, yet each GOSUB still gets a return
  // point and a dispatcher case of its own.
  EXPECT_EQ(compiler.labels.count, 1);
  // The line shows the label as first written.
  EXPECT_EQ(shown(compiler.line.layout.text()), "GOSUB Retry GOSUB Retry");
  std::vector<std::string> ret = fragmentlines("ret0.txt");
  EXPECT_EQ(ret,
            (std::vector<std::string>{"case 1:", "goto RETURN_1;", "break;", "case 2:", "goto RETURN_2;", "break;"}));
  // A record that only RESTORE named is claimed; another routine gets its own.
  startstatements();
  // Builds by hand the record that a RESTORE leaves: scope -1, belonging to no routine yet, stored
  // under the upper-case name. The first GOSUB sets the scope to its own routine, and the layout
  // takes the stored spelling "Data1" over the typed "data1".
  int32 i = newlabel();
  HashInsert("DATA1", HASHFLAG_LABEL, i);
  compiler.labels.entries[i].labelscope = -1;
  compiler.labels.entries[i].labeltext = "Data1";
  compilewith(compilegosub, statement("GOSUB data1"));
  EXPECT_EQ(compiler.labels.entries[i].labelscope, 0);
  EXPECT_EQ(shown(compiler.line.layout.text()), "GOSUB Data1");
  enterroutine(2, "SUB_X");
  compilewith(compilegosub, statement("GOSUB data1"));
  EXPECT_EQ(compiler.labels.count, 2);
  EXPECT_EQ(compiler.labels.entries[2].labelscope, 2);
}

TEST(Gosub, DottedAndDecimalLabels) {
  startstatements();
  compilewith(compilegosub, statement("GOSUB 10.5"));
  compilewith(compilegosub, statement("GOSUB my.label"));
  // Each GOSUB writes three lines, push, goto and return label, so the gotos are at indexes 1 and
  // 4. With too few lines, at() throws instead of reading past the end.
  std::vector<std::string> lines = fragmentlines("main.txt");
  EXPECT_EQ(lines.at(1), "goto LABEL_10p5;");
  EXPECT_EQ(lines.at(4), "goto LABEL_MY__ASCII_CHR_046__LABEL;");
  EXPECT_EQ(shown(compiler.line.layout.text()), "GOSUB 10.5 GOSUB my.label");
}

TEST(Gosub, InvalidLabelWritesNothing) {
  startstatements();
  for (const char *label : {"PRINT", "40$", "CLS", "a-b"}) {
    SCOPED_TRACE(label);
    EXPECT_EQ(compileerrorof([&] { compilewith(compilegosub, listof({"GOSUB", label})); }), "Invalid label");
  }
  // The label is checked before a return point is numbered, a record made or a line written, so
  // the counter is still 1 after four refused statements.
  EXPECT_EQ(compiler.pass.returnpointcounter, 1);
  EXPECT_EQ(compiler.labels.count, 0);
  EXPECT_TRUE(fragmentlines("main.txt").empty());
}

TEST(Gosub, ReturnToALabelLeavesAnEmptyStackAlone) {
  startstatements();
  compilesource("RETURN 100");
  // The stack is tested before the decrement. When it is empty the program raises error 3 and goes
  // on after the block, with next_return_point unchanged and no jump made.
  EXPECT_EQ(fragmentlines("main.txt"), (std::vector<std::string>{"if (!next_return_point){error(3);}else{",
                                                                 "next_return_point--;", "goto LABEL_100;", "}"}));
  // RETURN and ON end this message with an exclamation mark, while GOSUB has none; the texts are
  // compared exactly.
  EXPECT_EQ(compileerrorof([] { compilesource("RETURN PRINT"); }), "Invalid label!");
}

// A plain RETURN notes its place and jumps to the routine's one dispatcher, whose
// tail leads back to each place (where the statement goes on after error 3).
TEST(Gosub, EachReturnGoesThroughTheOneDispatcherAndBack) {
  startstatements();
  compilesource("RETURN");
  compilesource("RETURN");
  // Writes the switch that leads back to the places gathered in returnsites, then empties the
  // list. It has to come after the last RETURN, or that one would have no case.
  closereturnsites();
  EXPECT_TRUE(compiler.pass.returnsites.empty());
  EXPECT_EQ(fragmentlines("main.txt"),
            (std::vector<std::string>{"return_site=1;goto RETURN_DISPATCH;", "RETURN_SITE_1:;",
                                      "return_site=2;goto RETURN_DISPATCH;", "RETURN_SITE_2:;"}));
  EXPECT_EQ(fragmentlines("ret0.txt"), (std::vector<std::string>{"switch(return_site){", "case 1:goto RETURN_SITE_1;",
                                                                 "case 2:goto RETURN_SITE_2;", "}"}));
}

// Fixes the serial number at 5, so the tests can compare whole lines holding names such as ongo_5.
// Tests that loop over cases call SetUp again to get back to 5 with empty fragment files.
class OnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startstatements();
    declarevariables();
    nextserial();
    nextserial();
    nextserial();
    nextserial();  // the next serial number is 5
  }
};

// Gives the lines for one GOSUB position: v is the selector value that picks it, k its return
// point. The jump to ongo_5_skip after the return matters because ongo_5 is static: if the
// subroutine ran the same ON again, the later comparisons would see the new value.
std::vector<std::string> gosubposition(int v, int k, const std::string &label) {
  std::string ks = std::to_string(k);
  return {"if (ongo_5==" + std::to_string(v) + "){",
          "return_point_push(" + ks + ");",
          "goto LABEL_" + label + ";",
          "RETURN_" + ks + ":;",
          "goto ongo_5_skip;",
          "}"};
}

TEST_F(OnTest, GosubForm) {
  std::string x = valuetext("x!");
  compilesource("ON x! GOSUB a, b");
  std::vector<std::string> expected = {"ongo_5=vxr_on_selector(" + x + ");"};
  for (auto &l : gosubposition(1, 1, "A")) expected.push_back(l);
  for (auto &l : gosubposition(2, 2, "B")) expected.push_back(l);
  // The negative check comes after the positions, and the skip label after that, so a selector of
  // 0 or one above 2 falls through without an error.
  expected.push_back("if (ongo_5<0) error(5);");
  expected.push_back("ongo_5_skip:;");
  EXPECT_EQ(fragmentlines("main.txt"), expected);
  EXPECT_EQ(fragmentlines("maindata.txt"), std::vector<std::string>{"static int32 ongo_5=0;"});
  EXPECT_EQ(fragmentlines("ret0.txt"),
            (std::vector<std::string>{"case 1:", "goto RETURN_1;", "break;", "case 2:", "goto RETURN_2;", "break;"}));
  EXPECT_EQ(shown(compiler.line.layout.text()), "ON x! GOSUB a, b");
}

TEST_F(OnTest, GotoFormAndEmptyPositions) {
  // These texts are taken once, before the loop calls SetUp; the variables are declared in the
  // same way each time, so the texts still match.
  std::string i = valuetext("i%"), q = valuetext("q&&");
  struct Case {
    const char *source;
    std::vector<std::string> lines;
    const char *layout;
  };
  // An empty position writes no line but keeps its number: in "10,,30" the label 30 is tested
  // against 3. No skip label is needed, since a GOTO does not come back. The 16-bit i% is stored
  // directly, without vxr_on_selector.
  const std::vector<Case> cases = {
      {"ON i% GOTO a, b",
       {"ongo_5=" + i + ";", "if (ongo_5==1) goto LABEL_A;", "if (ongo_5==2) goto LABEL_B;", "if (ongo_5<0) error(5);"},
       "ON i% GOTO a, b"},
      {"ON i% GOTO , 20",
       {"ongo_5=" + i + ";", "if (ongo_5==2) goto LABEL_20;", "if (ongo_5<0) error(5);"},
       "ON i% GOTO, 20"},
      {"ON i% GOTO 10,,30",
       {"ongo_5=" + i + ";", "if (ongo_5==1) goto LABEL_10;", "if (ongo_5==3) goto LABEL_30;",
        "if (ongo_5<0) error(5);"},
       "ON i% GOTO 10,, 30"},
      // A 64-bit selector is range-checked before it is narrowed.
      {"ON q&& GOTO 10",
       {"ongo_5=vxr_on_selector(" + q + ");", "if (ongo_5==1) goto LABEL_10;", "if (ongo_5<0) error(5);"},
       "ON q&& GOTO 10"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.source);
    SetUp();
    EXPECT_EQ(compileerrorof([&] { compilesource(c.source); }), "");
    EXPECT_EQ(fragmentlines("main.txt"), c.lines);
    EXPECT_EQ(shown(compiler.line.layout.text()), c.layout);
  }
}

TEST_F(OnTest, Errors) {
  const std::pair<const char *, const char *> cases[] = {
      {"ON x! GOTO", "Expected ON expression GOTO/GOSUB label,label,..."},
      {"ON GOTO 10, 20", "Expected ON expression GOTO/GOSUB label,label,..."},
      {"ON x! y 10", "Expected ON expression GOTO/GOSUB label,label,..."},
      {"ON x!", "Expected ON expression GOTO/GOSUB label,label,..."},
      {"ON x! GOTO 10,", "Trailing , invalid"},
      {"ON x! GOTO 10 20", "Expected ,"},
      {"ON a$ GOTO 10", "Expected numeric expression"},
      {"ON x! GOSUB PRINT", "Invalid label!"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.first);
    // Each case starts afresh, so that nothing a refused statement left behind reaches the next
    // one.
    SetUp();
    EXPECT_EQ(compileerrorof([&] { compilesource(c.first); }), c.second);
  }
}

TEST_F(OnTest, BracketedSelectorAndRepeatedLabels) {
  compilesource("ON (i% + 1) * 2 GOSUB 10, 10");
  // Naming label 10 twice makes one record but takes return points 1 and 2, leaving 3 as the next.
  EXPECT_EQ(compiler.labels.count, 1);
  EXPECT_EQ(compiler.pass.returnpointcounter, 3);
  // The second ON takes the next serial number, 6, so the two static selector variables do not
  // clash.
  compilesource("ON i% GOTO 10");
  std::vector<std::string> data = fragmentlines("maindata.txt");
  EXPECT_EQ(data, (std::vector<std::string>{"static int32 ongo_5=0;", "static int32 ongo_6=0;"}));
}

}  // namespace
