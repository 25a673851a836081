// ON TIMER, ON KEY, ON STRIG and the soft-key statements in the main pass: the
// registration calls, the case and jump files, handler numbering, layouts and
// the errors of the statements.
#include "compiler/main/main_test.h"

namespace {

class EventTrapTest : public ConsoleCompileTest {
 protected:
  // The statement file without the framing lines (of either form), joined by "|".
  std::string statements() {
    std::string out, line;
    for (char ch : generatedtext("main.txt")) {
      if (ch != '|') {
        line += ch;
        continue;
      }
      bool blockend = line.compare(0, 17, "if(vxevent){evnt(") == 0 && line.size() > 20 &&
                      line.compare(line.size() - 3, 3, ";}}") == 0;
      if (line != "do{" && line != "{" && line.compare(0, 16, "if(!vxevent)brea") != 0 && !blockend) out += line + "|";
      line.clear();
    }
    return out;
  }
  void fresh() {
    TearDown();
    SetUp();
  }
};

std::string gosubblock(const std::string &kind, int n) {
  std::string k = std::to_string(n);
  return "case " + k + ":|" + kind + "event_occurred++;|" + kind + "event_id=" + k +
         ";|VXMAIN(NULL);|event_return--;|break;|";
}

// That each trap statement reaches its own handler, also after a further pass, is
// shown by the program events/trap_targets; here are the numbers and the case and
// jump files that the program's shell includes.
TEST_F(EventTrapTest, GosubHandlersAreNumberedPerKind) {
  ASSERT_EQ(compile("ON TIMER(5) GOSUB tick\nON TIMER(t, 1.5) GOSUB 100\nON KEY(3) GOSUB tick\n"
                    "ON STRIG(0) GOSUB tick\nON STRIG(0, 2) GOSUB 100\ntick:\n100 RETURN\n"),
            "");
  std::string s = statements();
  EXPECT_NE(s.find("ontimer_setup(0, 5 ,1,0);|"), std::string::npos) << s;
  EXPECT_NE(s.find("ontimer_setup(vxr(*__SINGLE_T), 1.5E+0 ,2,0);|"), std::string::npos) << s;
  EXPECT_NE(s.find("onkey_setup( 3 ,1,0);|"), std::string::npos) << s;
  EXPECT_NE(s.find("onstrig_setup( 0 ,0,0,1,0);|"), std::string::npos) << s;
  EXPECT_NE(s.find("onstrig_setup( 0 , 2 ,1,2,0);|"), std::string::npos) << s;
  EXPECT_EQ(generatedtext("ontimer.txt"), gosubblock("timer_", 1) + gosubblock("timer_", 2));
  EXPECT_EQ(generatedtext("ontimerj.txt"),
            "if(timer_event_id==1)goto LABEL_TICK;|if(timer_event_id==2)goto LABEL_100;|");
  EXPECT_EQ(generatedtext("onkey.txt"), gosubblock("key_", 1));
  EXPECT_EQ(generatedtext("onkeyj.txt"), "if(key_event_id==1)goto LABEL_TICK;|");
  EXPECT_EQ(generatedtext("onstrig.txt"), gosubblock("strig_", 1) + gosubblock("strig_", 2));
  EXPECT_EQ(generatedtext("onstrigj.txt"),
            "if(strig_event_id==1)goto LABEL_TICK;|if(strig_event_id==2)goto LABEL_100;|");
  // A compile starts the numbers again.
  fresh();
  ASSERT_EQ(compile("ON KEY(1) GOSUB x\nx: RETURN\n"), "");
  EXPECT_EQ(generatedtext("onkeyj.txt"), "if(key_event_id==1)goto LABEL_X;|");
  EXPECT_EQ(compiler.eventtraps.keyhandlercount, 1);
  EXPECT_EQ(compiler.eventtraps.timerhandlercount, 0);
}

TEST_F(EventTrapTest, AFurtherPassGivesTheSameNumbers) {
  // VARPTR moves the variable into conventional memory, which takes a further pass.
  ASSERT_EQ(compile("ON TIMER(1) GOSUB t\np = VARPTR(v)\nON TIMER(2) GOSUB t\nON KEY(1) GOSUB t\nt: RETURN\n"), "");
  EXPECT_GT(compiler.tables.passes, 0);
  EXPECT_EQ(generatedtext("ontimerj.txt"), "if(timer_event_id==1)goto LABEL_T;|if(timer_event_id==2)goto LABEL_T;|");
  EXPECT_EQ(generatedtext("onkeyj.txt"), "if(key_event_id==1)goto LABEL_T;|");
}

TEST_F(EventTrapTest, SubHandlersGetTheArgumentAsTheirParameterType) {
  ASSERT_EQ(compile("ON TIMER(1) a 42\nON KEY(2) b 255\nON STRIG(4) c 7\nON TIMER(2) d\nON TIMER(3) e -1\n"
                    "SUB a (v AS LONG)\nEND SUB\nSUB b (v AS _UNSIGNED _BYTE)\nEND SUB\n"
                    "SUB c (v AS _OFFSET)\nEND SUB\nSUB d\nEND SUB\nSUB e (v AS _INTEGER64)\nEND SUB\n"),
            "");
  std::string s = statements();
  EXPECT_NE(s.find("ontimer_setup(0, 1 ,1, 42 );|"), std::string::npos) << s;
  EXPECT_NE(s.find("onkey_setup( 2 ,1, 255 );|"), std::string::npos) << s;
  EXPECT_NE(s.find("onstrig_setup( 4 ,0,0,1, 7 );|"), std::string::npos) << s;
  EXPECT_NE(s.find("ontimer_setup(0, 2 ,2,0);|"), std::string::npos) << s;
  // What timer handlers receive is shown by the programs events/sub_handlers and
  // events/trap_targets; a STRIG handler cannot be run without a controller.
  EXPECT_EQ(generatedtext("onstrig.txt"), "case 1:|SUB_C((ptrszint*)&i64);|break;|");
  // SUB handlers have no jump lines.
  EXPECT_EQ(generatedtext("ontimerj.txt"), "");
}

TEST_F(EventTrapTest, GosubTargetsAreMainModuleLabels) {
  // Named before its definition: a main-module entry that the definition completes.
  EXPECT_EQ(compile("ON TIMER(1) GOSUB later\nPRINT 1\nlater: RETURN\n"), "");
  fresh();
  // A label of that name inside a SUB is not taken.
  EXPECT_EQ(compile("ON TIMER(1) GOSUB inner\nSUB s\ninner: PRINT 1\nEND SUB\n"), "Label not defined");
  fresh();
  EXPECT_EQ(compile("outer: RETURN\nSUB s\nON TIMER(1) GOSUB outer\nEND SUB\n"), "");
  EXPECT_NE(generatedtext("ontimerj.txt").find("goto LABEL_OUTER;"), std::string::npos);
}

TEST_F(EventTrapTest, SoftKeyStatements) {
  struct Case {
    const char *program, *text;
  } cases[] = {
      {"KEY ON\n", "key_on();|"},
      {"KEY OFF\n", "key_off();|"},
      {"KEY LIST\n", "key_list();|"},
      {"KEY 1, \"x\"\n", "key_assign( 1 ,vxs_new_txt_len(\"x\",1));|"},
      {"KEY (2), \"a\" + \"b\"\n", "key_assign( 2 ,vxs_add(vxs_new_txt_len(\"a\",1),vxs_new_txt_len(\"b\",1)));|"},
      // Without a comma KEY is the built-in statement.
      {"KEY(1) ON\n", "sub_key( 1 , 1 );|"},
      {"KEY(1) STOP\n", "sub_key( 1 , 3 );|"},
      {"TIMER STOP\n", "sub_timer(NULL, 3 ,0);|"},
      {"TIMER(1) ON\n", "sub_timer( 1 , 1 ,1);|"},
      {"STRIG(0) OFF\n", "sub_strig( 0 ,NULL, 2 ,1);|"},
  };
  for (const Case &c : cases) {
    ASSERT_EQ(compile(c.program), "") << c.program;
    EXPECT_EQ(statements(), std::string("if (__builtin_expect(return_dispatch_entry,0)) goto RETURN_DISPATCH;|S_0:;|") +
                                c.text + "sub_end();|return NULL;|#include \"ret0.txt\"|}|")
        << c.program;
    fresh();
  }
}

TEST_F(EventTrapTest, Layouts) {
  // The main pass of a program that holds the SUB, then one line.
  write_file("prog.bas", "SUB Mine (v AS LONG)\nEND SUB\n");
  compiler.mainmodule.consolesource = "prog.bas";
  ASSERT_EQ(compileerrorof([] {
              compilereset();
              compilestart();
              consoleprepass();
              startmainpass();
            }),
            "");
  struct Case {
    const char *line, *layout;
  } cases[] = {
      {"on timer ( 5 ) gosub tick", "ON TIMER(5) GOSUB tick"},
      {"ON TIMER(t,1.5) GOSUB 100", "ON TIMER(t, 1.5) GOSUB 100"},
      {"on strig(0 ,2) gosub 100", "ON STRIG(0, 2) GOSUB 100"},
      {"on key(1) mine 3", "ON KEY(1) Mine 3"},
      {"on key(2) mine", "on key(2) mine"},  // an error line is sent back as written
      {"key 1,\"a\"", "KEY 1, \"a\""},
      {"key list", "KEY LIST"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    compileerrorof([&] { compilesourceline(c.line); });
    if (compiler.compileerrorflag) {
      compiler.compileerrorflag = 0;
      EXPECT_EQ(compiler.line.originalline, c.layout);
      continue;
    }
    EXPECT_EQ(blanks(compiler.line.layout.text()), c.layout);
  }
}

TEST_F(EventTrapTest, Errors) {
  struct Case {
    const char *program, *message;
  } cases[] = {
      {"ON TIMER\n", "Expected ("},
      {"ON TIMER 5\n", "Expected ("},
      {"ON TIMER(\n", "Expected ..."},
      {"ON TIMER(1, 2, 3) GOSUB x\n", "Expected )"},
      {"ON TIMER(1\n", "Expected )"},
      {"ON STRIG(, 2) GOSUB x\n", "Expected ... ,"},
      {"ON TIMER(1,) GOSUB x\n", "Expected ... )"},
      {"ON KEY() GOSUB x\n", "Expected ... )"},
      {"ON TIMER(1)\n", "Expected GOSUB/sub-name"},
      {"ON TIMER(1) GOSUB\n", "Expected linenumber/label"},
      {"ON TIMER(1) GOSUB PRINT\n", "Invalid label"},
      {"ON KEY(1) GOSUB CLS\n", "Invalid label"},
      {"ON TIMER(1) nosuch\n", "Expected GOSUB/sub"},
      {"ON TIMER(1) s2 1\nSUB s2 (a, b)\nEND SUB\n", "SUB requires more than one argument"},
      {"ON TIMER(1) s1\nSUB s1 (a AS LONG)\nEND SUB\n", "Expected argument after SUB"},
      {"ON TIMER(1) s0 5\nSUB s0\nEND SUB\n", "SUB has no arguments"},
      {"ON TIMER(1) sf 5\nSUB sf (a AS SINGLE)\nEND SUB\n", "Only SUB arguments of integer-type allowed"},
      {"ON TIMER(1) ss 5\nSUB ss (a AS STRING)\nEND SUB\n", "Only SUB arguments of integer-type allowed"},
      {"ON TIMER(1) sa 5\nSUB sa (a() AS LONG)\nEND SUB\n", "Only SUB arguments of integer-type allowed"},
      {"ON TIMER(1) sb 5\nSUB sb (a AS _BIT)\nEND SUB\n", "Only SUB arguments of integer-type allowed"},
      {"KEY\n", "Expected KEY ..."},
      {"KEY ON 1\n", "Expected KEY ON only"},
      {"KEY OFF x\n", "Expected KEY OFF only"},
      {"KEY LIST 2\n", "Expected KEY LIST only"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(compile(c.program), c.message) << c.program;
    fresh();
  }
}

TEST_F(EventTrapTest, OtherOnStatementsAreNotTraps) {
  ASSERT_EQ(compile("ON ERROR GOTO h\nON x GOTO h\nh: END\n"), "");
  EXPECT_EQ(generatedtext("ontimer.txt") + generatedtext("onkey.txt") + generatedtext("onstrig.txt"), "");
  std::string s = statements();
  EXPECT_NE(s.find("error_goto_line=1;"), std::string::npos) << s;
  EXPECT_NE(s.find("goto LABEL_H;"), std::string::npos) << s;
}

}  // namespace
