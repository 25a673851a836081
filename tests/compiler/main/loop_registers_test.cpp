// The loop rewrite before the build: which FOR loops of main.txt get local copies
// of their variables, and that every way into or out of a loop other than its
// start, its end and a retry after an event check leaves the loop as written.
#include <gtest/gtest.h>
#include <cctype>
#include <string>
#include "compiler/builtins/builtins.h"
#include "compiler/main/cpp_build.h"
#include "tests/compiler/main/variable_uses_scan.h"

namespace {

// The jumps and labels that the main pass records: those the
// loop's code makes, the labels it holds, and the jumps made elsewhere (another
// statement, the ON ERROR dispatch).
struct Jumps {
  std::vector<std::string> inside, labels, outside;
};
const Jumps jumpinside = {{"LABEL_IN"}, {"LABEL_IN"}, {}};

// main.txt's lines of a text (a CR before a line's end kept), and the text of lines.
std::vector<std::string> linesof(const std::string &text) {
  std::vector<std::string> lines;
  for (size_t from = 0; from < text.size();) {
    size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(from, end - from));
    from = end + 1;
  }
  return lines;
}
std::string textof(const std::vector<std::string> &lines) {
  std::string text;
  for (const std::string &l : lines) text += l + "\n";
  return text;
}

// A FOR loop over i& as the compiler writes it, with body lines inside, in a
// statement's frame: a loop that RESUME can run again, or else a block.
std::string forloop(const std::string &body, bool retried = true) {
  return "S_1:;\n"
         "fornext_value2= 1 ;\n"
         "fornext_finalvalue2= 10 ;\n"
         "fornext_step2= 1 ;\n"
         "if (fornext_step2<0) fornext_step_negative2=1; else fornext_step_negative2=0;\n"
         "if (new_error) goto fornext_error2;\n"
         "goto fornext_entrylabel2;\n"
         "while(1){\n"
         "fornext_value2=fornext_step2+(*__LONG_I);\n"
         "fornext_entrylabel2:\n"
         "*__LONG_I=fornext_value2;\n"
         "if (fornext_step_negative2){\n"
         "if (fornext_value2<fornext_finalvalue2) break;\n"
         "}else{\n"
         "if (fornext_value2>fornext_finalvalue2) break;\n"
         "}\n"
         "fornext_error2:\n"
         "if(vxevent){evnt(2);if(r)goto S_1;}\n" +
         std::string(retried ? "do{\n" : "{\n") + body +
         (retried ? "\nif(!vxevent)break;evnt(3);}while(r);\n" : "\nif(vxevent){evnt(3);}}\n") +
         "}\n"
         "fornext_exit_1:;\n";
}

// The record the FOR statement makes of the loop of forloop over the variable,
// its limit and step literals where the text holds numbers there.
LoopRecord loopof(const std::string &text, const std::string &variable) {
  LoopRecord l;
  l.number = 2, l.block = 1, l.variable = variable, l.vartype = "int32", l.valuetype = l.steptype = "int64";
  l.first = "fornext_value2= 1 ;";
  l.increment = "fornext_value2=fornext_step2+(*" + variable + ");";
  l.exit = "fornext_exit_1:;";
  auto literal = [&](const std::string &head) {
    size_t at = text.find("\n" + head) + 1 + head.size();
    std::string v = text.substr(at, text.find(';', at) - at);
    v = v.substr(v.find_first_not_of(' '));
    v = v.substr(0, v.find_last_not_of(' ') + 1);
    return v.find_first_of("(*") == std::string::npos ? v : "";
  };
  l.limit = literal("fornext_finalvalue2=");
  l.step = literal("fornext_step2=");
  return l;
}

class LoopRegisters : public ::testing::Test {
 protected:
  // The numeric variables declared behind a pointer (a string's is not one).
  std::map<std::string, std::string> declared = {
      {"__LONG_I", "int32"}, {"__LONG_S", "int32"}, {"_SUB_W_LONG_T", "int32"}};
  // The calls the main pass records of the loop: each call its text writes, as
  // the emitter that writes it notes it, with its facts from the call table (a
  // routine's, SUB_ or FUNC_, may do anything).
  static std::vector<CallFact> callsof(const std::string &text) {
    std::vector<CallFact> c;
    for (size_t at = text.find('('); at != std::string::npos; at = text.find('(', at + 1)) {
      size_t b = at;
      while (b > 0 && (std::isalnum((unsigned char)text[b - 1]) || text[b - 1] == '_')) b--;
      std::string name = text.substr(b, at - b);
      if (name.empty() || std::isdigit((unsigned char)name[0]) || name == "if" || name == "while" || name == "evnt")
        continue;
      bool routine = name.compare(0, 4, "SUB_") == 0 || name.compare(0, 5, "FUNC_") == 0;
      c.push_back(callfact(name, routine ? CallKind::Routine : CallKind::Runtime));
    }
    return c;
  }
  std::string variable = "__LONG_I";  // the loop's
  std::vector<LoopRecord> others;     // the records of other loops
  std::string exitline;               // the exit line the record names, where not forloop's
  std::string out;                    // main.txt after the pass
  // Whether the pass rewrote the main module made of text, with the records of
  // its jumps.
  bool rewritten(const std::string &text, const Jumps &jumps = {}) {
    JumpRecords records;
    for (const std::string &t : jumps.outside) records.written.push_back({Fragment::Errors, t, false});
    std::vector<LoopRecord> loops = others;
    loops.push_back(loopof(text, variable));
    LoopRecord &l = loops.back();
    if (!exitline.empty()) l.exit = exitline;
    l.jumps = records.written.size();
    for (const std::string &t : jumps.labels) records.written.push_back({Fragment::Main, t, true});
    for (const std::string &t : jumps.inside) records.written.push_back({Fragment::Main, t, false});
    l.endjumps = records.written.size();
    std::vector<CallFact> calls = callsof(text);
    l.calls = 0, l.endcalls = calls.size();
    std::vector<VariableUse> uses = scanuses(text, declared);
    l.uses = 0, l.enduses = uses.size();
    std::vector<std::string> main = linesof(text);
    LoopLines lines;
    CheckRecords checks;
    for (std::string line : main) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      recordline(line, lines, checks, records);
    }
    bool changed = cacheloopvariables(main, {&loops, &records, &declared, &calls, &uses, &lines, &checks});
    out = textof(main);
    EXPECT_EQ(changed, out != textof(linesof(text)));
    return changed;
  }
  // The records the main pass makes of a line written inside the loop: its marks,
  // whether it calls, the check it is, its jumps and label.
  void recordline(const std::string &line, LoopLines &lines, CheckRecords &checks, JumpRecords &jumps) {
    LoopLine &l = lines.lines[line];
    l.marks = scanmarks(line, declared);
    for (size_t at = line.find('('); at != std::string::npos && !l.calls; at = line.find('(', at + 1)) {
      size_t b = at;
      while (b > 0 && (std::isalnum((unsigned char)line[b - 1]) || line[b - 1] == '_')) b--;
      std::string name = line.substr(b, at - b);
      l.calls =
          !name.empty() && name != "if" && name != "while" && name != "evnt" && !std::isdigit((unsigned char)name[0]);
    }
    l.kind = line == "do{" || line == "{" ? MainLine::StatementStart : MainLine::Other;
    bool check = line.compare(0, 12, "if(vxevent){") == 0 || line.compare(0, 18, "if(!vxevent)break;") == 0;
    if (check) {
      l.kind = MainLine::Check;
      bool block = line.size() > 2 && line.compare(line.size() - 2, 2, "}}") == 0;  // a frame without a loop
      checks[line].kind = line[3] == '!' || block                  ? CheckKind::Statement
                          : line.find("goto") != std::string::npos ? CheckKind::Condition
                                                                   : CheckKind::Label;
      checks[line].loop = !block;
    }
    std::string code;  // without its quoted literals
    for (size_t k = 0; k < line.size(); k++) {
      char c = line[k];
      if (c == '"' || c == '\'') {
        for (k++; k < line.size() && line[k] != c; k++) k += line[k] == '\\';
        code += "\"\"";
      } else {
        code += c;
      }
    }
    JumpLine j;
    size_t colon = line.find(':');
    if (colon != std::string::npos && colon > 0 && line.compare(colon, 2, "::") != 0 &&
        line.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") == colon)
      j.label = line.substr(0, colon);
    for (size_t at = code.find("goto "); at != std::string::npos; at = code.find("goto ", at + 1)) {
      size_t end = code.find(';', at);
      j.jumps.push_back({at, end + 1, code.substr(at + 5, end - at - 5), JumpKind::Goto});
    }
    size_t ret = line.find("return NULL;");
    if (ret != std::string::npos) j.jumps.push_back({ret, ret + 12, "", JumpKind::Return});
    if (!j.label.empty() || !j.jumps.empty()) jumps.lines[{Fragment::Main, line}] = j;
  }
  // The rewritten main module of the loop over body with from replaced by to.
  std::string rewrittenloop(const std::string &body, const char *from, const char *to, const Jumps &jumps = {}) {
    std::string text = forloop(body);
    if (*from) text.replace(text.find(from), std::string(from).size(), to);
    EXPECT_TRUE(rewritten(text, jumps));
    return out;
  }
};

TEST_F(LoopRegisters, PlainLoopWorksOnLocalCopies) {
  ASSERT_TRUE(rewritten(forloop("*__LONG_S=func_idiv(*__LONG_S+*__LONG_I,((int64)( 3 )));")));
  EXPECT_NE(out.find("int32 vr___LONG_S=*__LONG_S;"), std::string::npos);
  EXPECT_NE(out.find("vr___LONG_S=func_idiv(vr___LONG_S+vr___LONG_I"), std::string::npos);
  // Written back around each event check, before the retry, and at the exit.
  EXPECT_NE(out.find("if(vxevent){{VR_SPILL"), std::string::npos);
  EXPECT_NE(out.find("evnt(2);VR_RELOAD"), std::string::npos);
  EXPECT_NE(out.find("fornext_exit_1:;VR_SPILL"), std::string::npos);
}

// A loop's lines are those of its record, whatever they begin with: a line that
// begins as a loop's line does but is not on record is none of them.
TEST_F(LoopRegisters, ALoopsLinesAreTheOnesOnRecord) {
  const std::string body = "*__LONG_S=*__LONG_S+*__LONG_I;";
  std::string text = forloop(body);
  text.replace(text.find("fornext_exit_1:;"), 16, "loop_end_1:;");
  exitline = "loop_end_1:;";
  ASSERT_TRUE(rewritten(text));
  EXPECT_NE(out.find("loop_end_1:;VR_SPILL"), std::string::npos) << out;
  exitline = "loop_end_1:;";
  EXPECT_FALSE(rewritten(forloop(body)));  // its exit, "fornext_exit_1:;", is not the record's
}

// An array's descriptor, a ptrszint * as an _OFFSET variable is, is indexed in the
// loop and leaves its variables in registers; an _UNSIGNED _OFFSET is a number.
TEST_F(LoopRegisters, ArraysAndOffsetsInALoop) {
  declared = {{"__LONG_I", "int32"}, {"__ARRAY_LONG_A", "ptrszint"}, {"__UOFFSET_U", "uptrszint"}};
  ASSERT_TRUE(rewritten(forloop("tmp_long=array_check((*__LONG_I)-__ARRAY_LONG_A[4],__ARRAY_LONG_A[5]);\n"
                                "if (!new_error) ((int32*)(__ARRAY_LONG_A[0]))[tmp_long]=*__UOFFSET_U;")));
  EXPECT_NE(out.find("array_check((vr___LONG_I)-__ARRAY_LONG_A[4]"), std::string::npos) << out;
  EXPECT_NE(out.find("uptrszint vr___UOFFSET_U=*__UOFFSET_U;"), std::string::npos) << out;
}

// A literal TO and STEP are not read back after an event check (only their own
// FOR statement stores them); any other value is, and so is every one where the
// program jumps to a label of its own inside the loop.
TEST_F(LoopRegisters, OnlyLiteralLimitsAndIncrementsAreNotReadBack) {
  std::string body = "*__LONG_S=func_idiv(*__LONG_S,((int64)( 3 )));";
  struct Case {
    const char *what, *from, *to;
    bool step, limit;  // read back
  } cases[] = {
      {"literals", "", "", false, false},
      {"a negative step", "fornext_step2= 1 ;", "fornext_step2= -2 ;", false, false},
      {"a variable limit", "fornext_finalvalue2= 10 ;", "fornext_finalvalue2=*__LONG_S;", false, true},
      {"a step of an expression", "fornext_step2= 1 ;", "fornext_step2=-(((int64)(( 1 ))));", true, false},
      {"a jump to the program's label", "fornext_error2:\n",
       "fornext_error2:\nif (*__LONG_S) goto LABEL_IN;\nLABEL_IN:;\n", true, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    bool label = std::string(c.to).find("LABEL_IN") != std::string::npos;  // its records
    std::string out = rewrittenloop(body, c.from, c.to, label ? jumpinside : Jumps());
    std::string reload = out.substr(out.find("#define VR_RELOAD"));
    reload = reload.substr(0, reload.find('\n'));
    EXPECT_EQ(reload.find("vr_fornext_step2=") != std::string::npos, c.step);
    EXPECT_EQ(reload.find("vr_fornext_step_negative2=") != std::string::npos, c.step);
    EXPECT_EQ(reload.find("vr_fornext_finalvalue2=") != std::string::npos, c.limit);
    EXPECT_NE(reload.find("vr___LONG_S=*__LONG_S;"), std::string::npos);
  }
}

// With a literal limit and step, a value of the variable from which one more step
// cannot pass the limit takes the step and skips the limit test; every other value
// (one stored by the body or a handler) takes the increment and the test as
// written. The FOR statement's next value is neither written back nor read back.
TEST_F(LoopRegisters, LiteralLimitsLetTheStepSkipTheLimitTest) {
  std::string body = "*__LONG_S=(*__LONG_S+*__LONG_I)&((int64)( 255 ));";
  struct Case {
    const char *what, *from, *to, *guard;  // guard "" for none
  } cases[] = {
      {"a step of 1", "", "", "if ((int64)(vr___LONG_I)<=9LL){"},
      {"a negative step", "fornext_step2= 1 ;", "fornext_step2= -3 ;", "if ((int64)(vr___LONG_I)>=13LL){"},
      {"a step of 0", "fornext_step2= 1 ;", "fornext_step2= 0 ;", "if ((int64)(vr___LONG_I)<=10LL){"},
      {"the top of a LONG", "fornext_finalvalue2= 10 ;", "fornext_finalvalue2= 2147483647 ;",
       "if ((int64)(vr___LONG_I)<=2147483646LL){"},
      {"a limit one step from the bottom of 64 bits", "fornext_finalvalue2= 10 ;",
       "fornext_finalvalue2= -9223372036854775807 ;", ""},
      {"a variable limit", "fornext_finalvalue2= 10 ;", "fornext_finalvalue2=*__LONG_S;", ""},
      {"a step of an expression", "fornext_step2= 1 ;", "fornext_step2=-(((int64)(( 1 ))));", ""},
      {"a jump to the program's label", "fornext_error2:\n",
       "fornext_error2:\nif (*__LONG_S) goto LABEL_IN;\nLABEL_IN:;\n", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    bool label = std::string(c.to).find("LABEL_IN") != std::string::npos;  // its records
    std::string out = rewrittenloop(body, c.from, c.to, label ? jumpinside : Jumps());
    size_t guard = out.find("if ((int64)(vr___LONG_I)");
    if (!*c.guard) {
      EXPECT_EQ(guard, std::string::npos);
    } else {
      ASSERT_NE(guard, std::string::npos);
      size_t end = out.find('\n', guard);
      EXPECT_EQ(out.substr(guard, end - guard),
                std::string(c.guard) +
                    "vr_fornext_value2=vr_fornext_step2+(vr___LONG_I);vr___LONG_I=vr_fornext_value2;goto "
                    "fornext_error2;}");
      // Inside the loop, straight before the increment as written.
      EXPECT_LT(out.find("while(1){"), guard);
      EXPECT_EQ(out.find("vr_fornext_value2=vr_fornext_step2+(vr___LONG_I);\nfornext_entrylabel2:"), end + 1);
    }
    std::string macros = out.substr(0, out.find("\n{"));
    EXPECT_EQ(macros.find("fornext_value2"), std::string::npos);
  }
}

// A statement that calls nothing and jumps nowhere cannot raise an error: its own
// event check goes, and the loop's check at its head remains. Any other statement
// keeps its check, and every statement does where the program jumps to its labels
// inside the loop (a GOTO loop there would have no check left).
TEST_F(LoopRegisters, StatementsThatCannotFailLeaveTheirCheckToTheLoop) {
  struct Case {
    const char *what, *body;
    bool check;
  } cases[] = {
      {"arithmetic", "*__LONG_S=(((int64)(*__LONG_S))+((int64)(*__LONG_I)))&((int64)( 65535 ));", false},
      {"a floating step", "*__LONG_S=*__LONG_S*0.5E+0;", false},
      {"a division that may fail", "*__LONG_S=func_idiv(*__LONG_S,((int64)( 3 )));", true},
      {"a string operation", "vxs_set(__STRING_A,func_chr(*__LONG_I));", true},
      {"a goto of the program", "if (*__LONG_S) goto LABEL_IN;\nLABEL_IN:;\n*__LONG_S=1;", true},
  };
  // In a frame of either form.
  for (bool retried : {true, false}) {
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(c.what) + (retried ? "" : ", in a block"));
      bool label = std::string(c.body).find("LABEL_IN") != std::string::npos;  // its records
      ASSERT_TRUE(rewritten(forloop(c.body, retried), label ? jumpinside : Jumps()));
      EXPECT_EQ(out.find("evnt(3)") != std::string::npos, c.check);
      EXPECT_NE(out.find("evnt(2);VR_RELOAD"), std::string::npos);
    }
    ASSERT_TRUE(rewritten(forloop("*__LONG_S=*__LONG_S+*__LONG_I;", retried)));
    EXPECT_NE(out.find("\n{vr___LONG_S=vr___LONG_S+vr___LONG_I;\n}\n}\nfornext_exit_1:;"), std::string::npos);
  }
}

// A loop of step 1 or -1 whose body only computes runs the passes before its limit
// in a loop of their own, counted in 32 bits, with the event check at its head and
// the body written again for the pass that reaches the limit. A body that stores
// the variable, keeps an event check, jumps or is long stays with the quick step.
TEST_F(LoopRegisters, ArithmeticPassesBeforeTheLimitAreCounted) {
  const std::string sum = "*__LONG_S=(*__LONG_S+*__LONG_I)&((int64)( 255 ));";
  std::string some, many;  // about 1,000 and 2,200 bytes
  for (int n = 0; n < 45; n++) (n < 20 ? some : many) += sum + "\n";
  many = some + many;
  struct Case {
    const char *what;
    std::string body;
    const char *from, *to;
    bool counted;
  } cases[] = {
      {"a step of 1", sum, "", "", true},
      {"a step of -1", sum, "fornext_step2= 1 ;", "fornext_step2= -1 ;", true},
      {"lines ended by CR LF", sum, "fornext_error2:\n", "fornext_error2:\r\n", true},
      {"a step of 3", sum, "fornext_step2= 1 ;", "fornext_step2= 3 ;", false},
      {"a step of 0", sum, "fornext_step2= 1 ;", "fornext_step2= 0 ;", false},
      {"a variable limit", sum, "fornext_finalvalue2= 10 ;", "fornext_finalvalue2=*__LONG_S;", false},
      {"a store to the variable", "*__LONG_I=*__LONG_I+*__LONG_S;", "", "", false},
      {"a compound store to the variable", "*__LONG_I+=2;", "", "", false},
      {"a statement that keeps its check", "*__LONG_S=func_idiv(*__LONG_S,((int64)( 3 )));", "", "", false},
      {"a long body", many, "", "", false},
      {"a body short enough", some, "", "", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::string out = rewrittenloop(c.body, c.from, c.to);
    EXPECT_EQ(out.find("vr_quick2") != std::string::npos, c.counted);
  }
  std::string out = rewrittenloop(sum, "", "");
  std::string body = "{vr___LONG_S=(vr___LONG_S+vr___LONG_I)&((int64)( 255 ));\n}\n";
  EXPECT_NE(out.find("fornext_error2:\nif(vxevent){{VR_SPILL2 evnt(2);VR_RELOAD2}if(r)goto S_1;}\n"
                     "if ((int64)(vr___LONG_I)<=9LL){uint32 vr_quick2=(uint32)(9LL)-(uint32)vr___LONG_I;\n"
                     "for(;;){\nif(vxevent)goto fornext_error2;\n" +
                     body + "vr___LONG_I=vr___LONG_I+1;\nif(vr_quick2--==0)break;\n}\ngoto fornext_error2;}\n" + body +
                     "}\nfornext_exit_1:;"),
            std::string::npos)
      << out;
  out = rewrittenloop(sum, "fornext_step2= 1 ;", "fornext_step2= -1 ;");
  EXPECT_NE(out.find("if ((int64)(vr___LONG_I)>=11LL){uint32 vr_quick2=(uint32)vr___LONG_I-(uint32)(11LL);\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("vr___LONG_I=vr___LONG_I-1;\nif(vr_quick2--==0)break;"), std::string::npos);
}

// String operations change only the descriptors they are given, so a loop of them
// keeps its numbers in registers.
TEST_F(LoopRegisters, StringOperationsKeepTheNumbersInRegisters) {
  for (const char *body : {"vxs_append(__STRING_A,func_chr(((int64)( 65 ))+func_mod(*__LONG_I,((int64)( 26 )))));\n"
                           "vxs_cleanup(vxs_tmp_base,0);",
                           "vxs_set(__STRING_A,vxs_add(vxs_new_txt(\"a\\\"goto x\"),vxs_str(*__LONG_S)));"}) {
    SCOPED_TRACE(body);
    ASSERT_TRUE(rewritten(forloop(body)));
    EXPECT_EQ(out.find("*__LONG_I)"), std::string::npos);
  }
}

// The program's variables stay in memory; the loop's own literal limit and step
// and its next value become locals where the loop is entered only at its start
// and jumps to no label of the program, and otherwise the loop stays as written.
TEST_F(LoopRegisters, OtherWaysInOrOutLeaveTheLoop) {
  struct Case {
    const char *what, *body;
    Jumps jumps;
    bool ownstatics;
  } cases[] = {
      {"a goto out of the loop", "if (*__LONG_I==3) goto LABEL_OUT;", {{"LABEL_OUT"}, {}, {}}, false},
      {"a goto into the loop from elsewhere", "LABEL_IN:;\n*__LONG_S=1;", {{}, {"LABEL_IN"}, {"LABEL_IN"}}, false},
      {"a GOSUB's return point from the dispatch", "RETURN_1:;\n*__LONG_S=1;", {{}, {"RETURN_1"}, {"RETURN_1"}}, false},
      {"a call that may reach the variables", "SUB_W(__LONG_S);", {}, true},
      {"an unknown call", "*__LONG_S=func_peek(*__LONG_I);", {}, true},
      {"an address taken", "tmp_long=(ptrszint)&(*__LONG_S);", {}, true},
      {"a pointer of unknown origin", "*__LONG_S=*(int32*)(tmp_long);", {}, true},
      {"a return", "if (*__LONG_I==3) return NULL;", {}, true},
      {"a string", "*__LONG_S=1; func_x(\"a\");", {}, true},
      {"a parameter beside a global", "*_SUB_W_LONG_P=*_SUB_W_LONG_P+*__LONG_I;", {}, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = forloop(c.body);
    EXPECT_EQ(rewritten(text, c.jumps), c.ownstatics);
    if (!c.ownstatics) continue;
    EXPECT_EQ(out.find("vr___"), std::string::npos) << out;
    EXPECT_EQ(out.find("vr__SUB"), std::string::npos) << out;
    EXPECT_NE(out.find(std::string("do{\n") + c.body + "\nif(!vxevent)break;evnt(3);}while(r);"), std::string::npos);
    EXPECT_NE(out.find("if (vr_fornext_value2>vr_fornext_finalvalue2) break;"), std::string::npos) << out;
  }
}

// A loop that calls a routine takes only its own statics into locals: its literal
// limit and step and its next value, read from nowhere else; a limit of an
// expression stays in memory, and a loop that holds another FOR loop or takes the
// address of its statics stays as written.
TEST_F(LoopRegisters, ALoopThatCallsKeepsItsOwnStaticsInLocals) {
  others.push_back(LoopRecord());
  others.back().number = 9, others.back().valuetype = others.back().steptype = "int64";
  const std::string call = "SUB_W(__LONG_S);";
  struct Case {
    const char *what, *from, *to;
    std::vector<const char *> locals, statics;  // names that are locals, names that stay
  } cases[] = {
      {"literal limit and step", "", "", {"fornext_value2", "fornext_finalvalue2", "fornext_step2"}, {}},
      {"a limit of an expression",
       "fornext_finalvalue2= 10 ;",
       "fornext_finalvalue2=*__LONG_S;",
       {"fornext_value2", "fornext_step2"},
       {"fornext_finalvalue2"}},
      {"another loop's static", "do{\n", "fornext_value9=1;\ndo{\n", {}, {"fornext_value2", "fornext_step2"}},
      {"the address of a static",
       "do{\n",
       "tmp_long=(ptrszint)&fornext_step2;\ndo{\n",
       {},
       {"fornext_value2", "fornext_step2"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = forloop(call);
    if (*c.from) text.replace(text.find(c.from), std::string(c.from).size(), c.to);
    EXPECT_EQ(rewritten(text), !c.locals.empty());
    for (const char *name : c.locals) {
      EXPECT_NE(out.find(std::string("vr_") + name + "=" + name + ";"), std::string::npos) << name << out;
      EXPECT_EQ(out.find(std::string("\n") + name), std::string::npos) << name << out;
    }
    for (const char *name : c.statics) EXPECT_EQ(out.find(std::string("vr_") + name), std::string::npos) << name;
    EXPECT_NE(out.find("*__LONG_I=vr_fornext_value2;") != std::string::npos, c.locals.empty());
  }
}

// Each event check writes back and reloads every copy, so a loop of very many
// variables (deeply nested loops use all of theirs) keeps them in memory (only
// its own statics become locals).
TEST_F(LoopRegisters, ALoopOfVeryManyVariablesKeepsThemInMemory) {
  std::string body;
  for (int v = 1; v <= 70; v++) {
    declared["__LONG_V" + std::to_string(v)] = "int32";
    body += "*__LONG_V" + std::to_string(v) + "=*__LONG_I;\n";
  }
  ASSERT_TRUE(rewritten(forloop(body)));
  EXPECT_EQ(out.find("vr___LONG"), std::string::npos);
  EXPECT_TRUE(rewritten(forloop(body.substr(0, body.find("*__LONG_V40=")))));
  EXPECT_NE(out.find("int32 vr___LONG_V39=*__LONG_V39;"), std::string::npos);
}

TEST_F(LoopRegisters, ParametersStayInMemoryBesideARoutinesOwnVariables) {
  // The routine's own counter instead of the main module's.
  std::string text = forloop("*_SUB_W_LONG_T=*_SUB_W_LONG_T+*_SUB_W_LONG_P;");
  for (size_t hit; (hit = text.find("*__LONG_I")) != std::string::npos;) text.replace(hit, 9, "*_SUB_W_LONG_T");
  variable = "_SUB_W_LONG_T";
  ASSERT_TRUE(rewritten(text));
  EXPECT_NE(out.find("vr__SUB_W_LONG_T=vr__SUB_W_LONG_T+*_SUB_W_LONG_P;"), std::string::npos);
}

}  // namespace
