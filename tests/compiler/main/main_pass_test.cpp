// The main pass on the console road, in process: the generated files of small
// programs, statement framing, $CHECKING, labels and line numbers, DATA, the
// statement split with the single-line IF, and compile errors with their lines.
#include "main_test.h"

#include <algorithm>
#include <cstring>
#include <regex>
#include <set>

TEST_F(MainPassTest, GeneratedFilesOfOnePrint) {
  ASSERT_EQ(compile("PRINT \"Hello\"\r\n"), "");
  std::vector<std::string> main = generated("main.txt");
  ASSERT_GE(main.size(), 5u);
  EXPECT_EQ(main[0], "if (__builtin_expect(return_dispatch_entry,0)) goto RETURN_DISPATCH;");
  EXPECT_EQ(main[1], "S_0:;");
  EXPECT_EQ(main[2], "{");
  EXPECT_EQ(main[main.size() - 5], "if(vxevent){evnt(1);}}");
  EXPECT_EQ(std::vector<std::string>(main.end() - 4, main.end()),
            (std::vector<std::string>{"sub_end();", "return NULL;", "#include \"ret0.txt\"", "}"}));
  EXPECT_EQ(generated("ret0.txt"),
            (std::vector<std::string>{"RETURN_DISPATCH:;", "if (next_return_point){", "next_return_point--;",
                                      "switch(return_point[next_return_point]){", "case 0:", "return NULL;", "break;",
                                      "}", "}", "if(event_return)return NULL;", "error(3);", "switch(return_site){",
                                      "}", "return NULL;"}));
  EXPECT_EQ(generated("maindata.txt")[0], "int32 return_site;");
  EXPECT_EQ(generated("mainerr.txt"),
            (std::vector<std::string>{"if (error_occurred){ error_occurred=0;", "exit(99);", "}"}));
  std::vector<std::string> global = generated("global.txt");
  ASSERT_GE(global.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(global.end() - 2, global.end()),
            (std::vector<std::string>{"ptrszint data_size=0;", "uint8 *data=(uint8*)calloc(1,1);"}));
  for (const char *name :
       {"maindata.txt", "mainfree.txt", "regsf.txt", "runline.txt", "chain.txt", "inpchain.txt", "ontimer.txt",
        "ontimerj.txt", "onkey.txt", "onkeyj.txt", "onstrig.txt", "onstrigj.txt", "clear.txt", "data.bin"}) {
    struct stat st;
    EXPECT_EQ(stat(("internal/temp/" + std::string(name)).c_str(), &st), 0) << name;
  }
  EXPECT_EQ(read_file("internal/temp/data.bin"), "");
  EXPECT_TRUE(compilerfileisopen(INSTANCELOCKFILENO));
  EXPECT_FALSE(fragmentisopen(Fragment::Main));
  EXPECT_EQ(new_error, 0);
}

TEST_F(MainPassTest, EveryStatementOfALineIsFramedWithItsLine) {
  ASSERT_EQ(compile("\r\n\r\na = SQR(4): PRINT a\r\n"), "");
  std::vector<std::string> main = generated("main.txt");
  int32 frames = 0, ends = 0;
  for (const std::string &l : main) {
    frames += l == "{";
    ends += l == "if(vxevent){evnt(3);}}";
  }
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(ends, 2);
  // The program's scalar is reset by CLEAR.
  std::vector<std::string> clear = generated("clear.txt");
  ASSERT_EQ(clear.size(), 1u);
  EXPECT_EQ(clear[0].substr(0, 1), "*");
  EXPECT_EQ(clear[0].substr(clear[0].size() - 3), "=0;");
}

// Only a statement that can fail has the frame that retries it and its event
// check: a statement of one line that calls nothing that can fail (on record),
// jumps nowhere and asks for no check, such as an assignment of a number or a
// SWAP of numbers, has neither, and its end is recorded by its line. The lines
// before a statement (before) are compiled with it; its own line is the last.
TEST_F(MainPassTest, OnlyStatementsThatCanFailAreFramed) {
  const std::string pair = "TYPE pair\r\na AS LONG\r\nb AS DOUBLE\r\nEND TYPE\r\nDIM u AS pair, v AS pair\r\n";
  struct Case {
    const char *statement;
    bool framed;
    std::string before;
  } cases[] = {
      {"a = 1", false, ""},
      {"a = a * 2 + b - 1", false, ""},
      {"l& = (l& XOR 5) AND 255", false, ""},
      {"i% = d#", true, ""},
      {"s$ = t$", true, ""},
      {"DIM x(5): x(1) = 2", true, ""},
      {"a = SQR(b)", true, ""},
      {"a = INT(b) + SIN(b) * COS(b) - ATN(b)", false, ""},
      {"l& = SGN(l&) + 1", false, ""},
      {"a = SIN(b) + SQR(b)", true, ""},
      {"a = ABS(b)", true, ""},
      {"l& = l& \\ 2", true, ""},
      {"l& = l& MOD 3", true, ""},
      {"a = TIMER", true, ""},
      {"PRINT a", true, ""},
      {"u.a = u.a + 1", false, pair},
      {"u.b = u.a / 2", false, pair},
      {"u = v", false, pair},
      {"o = o + 4", false, "DIM o AS _OFFSET\r\n"},
      {"SWAP a, b", false, ""},
      {"SWAP u.a, v.a", false, pair},
      {"SWAP u, v", false, pair},
      {"SWAP a$, b$", true, ""},
      {"DIM x(5): SWAP x(1), x(2)", true, ""},
      {"s$ = MID$(t$, 2)", true, ""},
      {"b = 1", true, "DIM b AS _BIT\r\n"},  // (a store of several lines)
      {"GOTO 5\r\n5 a = 1", true, ""},
      {"ERASE x", true, "DIM x(5)\r\n"},
  };
  keepfilesinmemory(compiler.mainmodule.tempfolder);  // as a build keeps them
  for (const Case &c : cases) {
    SCOPED_TRACE(c.statement);
    std::string program = c.before + c.statement + "\r\n";
    ASSERT_EQ(compile(program), "");
    flushkeptfiles();
    int32 line = (int32)std::count(c.before.begin(), c.before.end(), '\n') + 1;
    std::vector<std::string> main = generated("main.txt");
    int32 frames = 0, unchecked = 0, checked = 0;
    for (const std::string &l : main) {
      frames += l == "{";
      auto k = compiler.checks.find(l);
      if (k == compiler.checks.end() || k->second.line != line) continue;
      unchecked += k->second.kind == CheckKind::Unchecked;
      checked += k->second.kind == CheckKind::Statement;
    }
    if (c.before.empty()) {
      EXPECT_EQ(frames > 0, c.framed);
    }
    EXPECT_EQ(checked > 0, c.framed);
    EXPECT_EQ(unchecked > 0, !c.framed);
  }
  keepfilesinmemory("");
}

// A statement's frame is a loop that runs it again only in a program where a
// RESUME can retry it (RESUME or RESUME 0, anywhere: a SUB, an included file, a
// single-line IF); elsewhere it is a block, and its check's record says which.
TEST_F(MainPassTest, AFrameLoopsOnlyWhereARESUMERetries) {
  write_file("retry.bi", "x = 1: RESUME\r\n");
  write_file("next.bi", "RESUME NEXT\r\n");
  struct Case {
    const char *program;
    bool loop;
  } cases[] = {
      {"PRINT a\r\nPRINT b\r\n", false},
      {"PRINT a\r\nRESUME\r\n", true},
      {"PRINT a\r\nRESUME 0\r\n", true},
      {"PRINT a\r\nIF a THEN RESUME ELSE RESUME NEXT\r\n", true},
      {"PRINT a\r\n10 x = 2: RESUME\r\n", true},
      {"PRINT a\r\nSUB s\r\nPRINT 1: RESUME\r\nEND SUB\r\n", true},
      {"PRINT a\r\n'$INCLUDE:'retry.bi'\r\n", true},
      {"PRINT a\r\nRESUME NEXT\r\n", false},
      {"PRINT a\r\n10 RESUME 10\r\nSUB s\r\n20 RESUME 20\r\nEND SUB\r\n", false},
      {"PRINT a\r\n'$INCLUDE:'next.bi'\r\n", false},
      {"PRINT a\r\n' RESUME\r\nREM RESUME\r\nPRINT \"RESUME\"\r\n", false},
  };
  keepfilesinmemory(compiler.mainmodule.tempfolder);
  for (const Case &c : cases) {
    SCOPED_TRACE(blanks(c.program));
    ASSERT_EQ(compile(c.program), "");
    int32 loops = 0, blocks = 0, checks = 0;
    std::vector<std::string> lines = generatedfiles().lines("main.txt");
    BlockShapes shapes = generatedfiles().shapes("main.txt");
    ASSERT_EQ(shapes.size(), lines.size());
    for (size_t i = 0; i < lines.size(); i++) {
      const std::string &l = lines[i];
      loops += l == "do{", blocks += l == "{";
      auto k = compiler.checks.find(l);
      if (k == compiler.checks.end() || k->second.kind != CheckKind::Statement) continue;
      checks++;
      EXPECT_EQ(k->second.loop, c.loop);
      EXPECT_EQ(l.find("while(r)") != std::string::npos, c.loop) << l;
      // A loop's check breaks out of it (a break in its shape); a block's jumps nowhere.
      const BlockShape &s = shapes[i];
      EXPECT_EQ(std::count(s.steps, s.steps + s.size, BlockStep::Break), c.loop ? 1 : 0) << l;
      EXPECT_EQ(compiler.jumps.find(Fragment::Main, l), nullptr) << l;
    }
    EXPECT_GE(checks, 2);
    EXPECT_EQ(loops, c.loop ? checks : 0);
    EXPECT_EQ(blocks, c.loop ? 0 : checks);
  }
  keepfilesinmemory("");
  // The next compile starts without the last one's RESUME.
  ASSERT_EQ(compile("PRINT a\r\nPRINT b\r\n"), "");
  std::vector<std::string> main = generated("main.txt");
  EXPECT_EQ(std::count(main.begin(), main.end(), "do{"), 0);
  EXPECT_EQ(std::count(main.begin(), main.end(), "{"), 2);
}

// Each event check is recorded as it is written: what it ends, the line it
// reports and the statement a condition's retries.
TEST_F(MainPassTest, EachEventCheckIsRecorded) {
  ASSERT_EQ(compile("a = SQR(c)\nIF a THEN\nb = SQR(c)\nEND IF\nhere: PRINT a\n"), "");
  flushkeptfiles();
  std::vector<std::string> main = generated("main.txt");
  std::map<CheckKind, int> kinds;
  for (const std::string &l : main) {
    if (l.find("evnt(") == std::string::npos) continue;
    auto c = compiler.checks.find(l);
    ASSERT_NE(c, compiler.checks.end()) << l;
    kinds[c->second.kind]++;
    std::string n = std::to_string(c->second.line);
    switch (c->second.kind) {
      case CheckKind::Statement:
        EXPECT_EQ(l, "if(vxevent){evnt(" + n + ");}}");
        EXPECT_FALSE(c->second.loop);
        break;
      case CheckKind::Label: EXPECT_EQ(l, "if(vxevent){evnt(" + n + ");r=0;}"); break;
      case CheckKind::Condition:
        // Nothing retries it: no jump back to its label.
        EXPECT_EQ(l, "if(vxevent){evnt(" + n + ");}");
        EXPECT_EQ(c->second.line, 2);
        break;
      case CheckKind::Unchecked: ADD_FAILURE() << l; break;
    }
  }
  EXPECT_EQ(kinds[CheckKind::Condition], 1);
  EXPECT_EQ(kinds[CheckKind::Label], 1);
  EXPECT_GE(kinds[CheckKind::Statement], 3);
}

// A condition frees the string temporaries it makes; one that calls nothing makes
// none and is tested as it is.
TEST_F(MainPassTest, OnlyConditionsThatCallFreeTemporaries) {
  struct Case {
    const char *line;
    bool freed;
  } cases[] = {
      {"IF LEN(a$) > 3 THEN b = 1", false}, {"WHILE LEN(a$) > 3: WEND", false},
      {"IF a$ = \"x\" THEN b = 1", true},   {"IF LEN(a$ + \"y\") > 3 THEN b = 1", true},
      {"IF ASC(a$) = 65 THEN b = 1", true}, {"IF LEN(a$) MOD 2 = 0 THEN b = 1", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_EQ(compile(std::string(c.line) + "\r\n"), "");
    std::string main = read_file("internal/temp/main.txt");
    EXPECT_EQ(main.find("((vxs_cleanup(vxs_tmp_base,") != std::string::npos, c.freed) << main;
  }
}

// A value passed to a by-reference parameter goes through a temporary that lives
// while the call runs: a routine declares as many of each type as its busiest
// statement takes, and its statements after that one reuse them. One per call made
// every segment of a long main module take them all.
TEST_F(MainPassTest, StatementsShareTheirArgumentTemporaries) {
  ASSERT_EQ(compile("x = 1\r\ns x + 1, x * 2, x\r\ns x + 3, f&(x), x\r\ny& = f&(x + 1)\r\n"
                    "SUB s (a, b, c)\r\ns a + 1, b + 1, c\r\ns a + 2, a + 3, c\r\nEND SUB\r\n"
                    "FUNCTION f& (n&)\r\nEND FUNCTION\r\n"),
            "");
  auto temporaries = [](const std::vector<std::string> &data) {
    std::vector<std::string> found;
    for (const std::string &l : data)
      if (l.compare(0, 4, "pass") == 0 || l.find(" pass") != std::string::npos) found.push_back(l);
    return found;
  };
  std::vector<std::string> main = temporaries(generated("maindata.txt")), sub = temporaries(generated("data1.txt"));
  ASSERT_EQ(main.size(), 3u);
  EXPECT_EQ(main[0].substr(0, 10), "float pass");
  EXPECT_EQ(main[1].substr(0, 10), "float pass");
  EXPECT_EQ(main[2].substr(0, 10), "int32 pass");
  ASSERT_EQ(sub.size(), 2u);
  // The second call of each routine names the first one's temporaries; the routine's are its own.
  std::string first = main[0].substr(6, main[0].size() - 7), second = main[1].substr(6, main[1].size() - 7);
  std::string text = read_file("internal/temp/main.txt");
  for (const std::string &t : {first, second}) {
    size_t uses = 0;
    for (size_t p = text.find("&(" + t + "="); p != std::string::npos; p = text.find("&(" + t + "=", p + 1)) uses++;
    EXPECT_EQ(uses, 2u) << t << "\n" << text;
  }
  EXPECT_NE(sub[0], main[0]);
}

// a$ = a$ + CHR$(n) frees temporaries after it only when n makes some.
TEST_F(MainPassTest, AByteAppendedFromANumberNeedsNoCleanup) {
  struct Case {
    const char *line;
    bool freed;
  } cases[] = {
      {"a$ = a$ + CHR$(65 + i& MOD 26)", false},
      {"a$ = a$ + CHR$(i& \\ 2)", false},
      {"a$ = a$ + CHR$(ASC(b$ + \"x\"))", true},
      {"a$ = a$ + CHR$(VAL(b$))", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_EQ(compile(std::string(c.line) + "\r\n"), "");
    std::string main = read_file("internal/temp/main.txt");
    size_t at = main.find("vxs_append_chr(");
    ASSERT_NE(at, std::string::npos) << main;
    std::string next = main.substr(main.find('\n', at) + 1);
    EXPECT_EQ(next.rfind("vxs_cleanup(vxs_tmp_base,0);", 0) == 0, c.freed) << main;
  }
}

// A statement's string temporaries are its own: a numeric store after a string
// statement on the same line (after a colon, or as the ELSE of a single-line IF)
// gets neither a cleanup of them nor a frame; it adds to the line only what it
// writes on a line of its own.
TEST_F(MainPassTest, TheNextStatementOfALineFreesNoTemporariesOfTheOneBefore) {
  const char *strings[] = {"t$ = t$ + CHR$(65)", "t$ = t$ + \"x\"", "t$ = LEFT$(u$, 2)", "PRINT t$ + u$"};
  auto counted = [this](const std::string &program, int32 &frames, int32 &cleanups) {
    ASSERT_EQ(compile(program + "\r\n"), "") << program;
    frames = cleanups = 0;
    for (const std::string &l : generated("main.txt")) {
      frames += l == "{";
      cleanups += l.find("vxs_cleanup(vxs_tmp_base,") != std::string::npos;
    }
  };
  for (const char *str : strings) {
    SCOPED_TRACE(str);
    const std::string first = str, number = "v = v + i / 2";
    for (const auto &[alone, joined] : std::vector<std::pair<std::string, std::string>>{
             {first + "\r\n" + number, first + ": " + number},
             {"IF c THEN " + first + "\r\n" + number, "IF c THEN " + first + " ELSE " + number}}) {
      int32 aloneframes, alonecleanups, frames, cleanups;
      counted(alone, aloneframes, alonecleanups);
      counted(joined, frames, cleanups);
      EXPECT_EQ(frames, aloneframes) << joined;
      EXPECT_EQ(cleanups, alonecleanups) << joined;
    }
  }
}

// A variable-length string stored from itself plus one more value appends (a byte
// of CHR$ without making its string); any other value, and a fixed-length
// target, assigns: the calls the value was written with decide.
TEST_F(MainPassTest, AStringStoredFromItselfPlusAValueAppends) {
  struct Case {
    const char *line, *store;
  } cases[] = {
      {"a$ = a$ + CHR$(65)", "vxs_append_chr(__STRING_A, 65 );"},
      {"a$ = a$ + CHR$(65) + \"x\"",
       "vxs_set(__STRING_A,vxs_add(vxs_add(__STRING_A,func_chr( 65 )),vxs_new_txt_len(\"x\",1)));"},
      {"a$ = a$ + (CHR$(65) + a$)", "vxs_append(__STRING_A,(vxs_add(func_chr( 65 ),__STRING_A)));"},
      {"a$ = a$ + a$", "vxs_append(__STRING_A,__STRING_A);"},
      {"a$ = a$ + \")(\"", "vxs_append(__STRING_A,vxs_new_txt_len(\")(\",2));"},
      {"a$ = \"x\" + a$", "vxs_set(__STRING_A,vxs_add(vxs_new_txt_len(\"x\",1),__STRING_A));"},
      {"a$ = b$ + a$", "vxs_set(__STRING_A,vxs_add(__STRING_B,__STRING_A));"},
      {"a$ = LEFT$(a$ + \"x\", 1)", "vxs_set(__STRING_A,vxs_left(vxs_add(__STRING_A,vxs_new_txt_len(\"x\",1)), 1 ));"},
      {"DIM f AS STRING * 8: f = f + \"x\"", "vxs_set(__STRING8_F,vxs_add(__STRING8_F,vxs_new_txt_len(\"x\",1)));"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_EQ(compile(std::string(c.line) + "\r\n"), "");
    std::string main = read_file("internal/temp/main.txt");
    EXPECT_NE(main.find(std::string("\n") + c.store + "\r\n"), std::string::npos) << main;
  }
}

TEST_F(MainPassTest, CheckingOffWritesNoEventChecks) {
  ASSERT_EQ(compile("10 a = 1\r\n$checking:off\r\n20 a = 2\r\nb = 3\r\n$CHECKING:ON\r\nc = 4\r\n"), "");
  std::string main = read_file("internal/temp/main.txt");
  EXPECT_NE(main.find("LABEL_10:;\r\nlast_line=10;\r\nif(vxevent){evnt(1);r=0;}\r\n{\r\n"), std::string::npos) << main;
  EXPECT_NE(main.find("LABEL_20:;\r\nlast_line=20;\r\n*"), std::string::npos) << main;
  EXPECT_EQ(main.find("evnt(3)"), std::string::npos);
  EXPECT_EQ(main.find("evnt(4)"), std::string::npos);
  EXPECT_NE(main.find("if(vxevent){evnt(6);}}"), std::string::npos);
  size_t off = main.find("LABEL_20"), on = main.find("evnt(6)");
  std::string between = main.substr(off, on - off);
  EXPECT_EQ(between.find("\n{\r\n"), between.rfind("\n{\r\n")) << "only line 6 is framed";
}

TEST_F(MainPassTest, LabelErrorsAtTheirLines) {
  struct Case {
    const char *program;
    const char *message;
    int32 line;
  } cases[] = {
      {"PRINT 1\r\nGOTO 20\r\nPRINT 2\r\n", "Label not defined", 2},
      {"10 PRINT 1\r\n20 PRINT 2\r\n10 PRINT 3\r\n", "Duplicate label", 3},
      {"GOTO 30\r\nx = 1\r\n30 PRINT x\r\n", "", 0},
      {"start: x = 1\r\nGOTO start\r\nstart: x = 2\r\n", "Duplicate label", 3},
      // A label with a period is found again by its display text.
      {"pic.x: DATA 1\r\nRESTORE pic.x\r\nRESTORE Pic.X\r\n", "", 0},
      {"pic.x: x = 1\r\nGOTO pic.x\r\npic.x: x = 2\r\n", "Duplicate label", 3},
      {"pic.x: DATA 1\r\nRESTORE pic.x\r\nSUB s\r\npic.x: x = 1\r\nEND SUB\r\n", "Ambiguous DATA label", 2},
      {"x\r\n", "Syntax error", 1},
      {"x =\r\n", "Expected ... = expression", 1},
      {"LET\r\n", "Syntax error", 1},
      {"a = 1 THEN b = 2\r\n", "THEN without IF", 1},
      {"IF a GOTO\r\n", "Expected IF expression GOTO label", 1},
      {"ELSEIF a\r\n", "Expected ... THEN", 1},
      {"ELSEIF a b c\r\n", "Expected THEN", 1},
      {"x = 1\r\nPRINT \"a\".b\r\n", "Invalid '.'", 2},
      {"x = 1\r\nTYPE t\r\na AS LONG\r\n", "TYPE without END TYPE", 2},
      {"x = 1\r\nDECLARE LIBRARY\r\nSUB f\r\n", "DECLARE LIBRARY without END DECLARE", 2},
      {"DECLARE DYNAMIC LIBRARY \"zelvdyn\"\r\n", "DECLARE LIBRARY without END DECLARE", 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(blanks(c.program));
    write_file("libzelvdyn.so", "");  // the dynamic library, in the working folder
    EXPECT_EQ(compile(c.program), c.message);
    if (*c.message) {
      EXPECT_EQ(compiler.pass.sourceline, c.line);
    }
    fresh();
  }
}

TEST_F(MainPassTest, DeclarationsAreNotFramed) {
  ASSERT_EQ(compile("TYPE t\r\na AS LONG\r\nEND TYPE\r\nCONST k = 1\r\nDEFINT I\r\nDATA 1\r\n"), "");
  std::string main = read_file("internal/temp/main.txt");
  EXPECT_EQ(main.find("\n{\r\n"), std::string::npos) << main;
  EXPECT_EQ(main.find("evnt("), std::string::npos) << main;
}

TEST_F(MainPassTest, LabelsAndJumps) {
  ASSERT_EQ(compile("GOTO 100\r\nstart: PRINT 1\r\n100 finish: GOTO start\r\n"), "");
  std::string main = read_file("internal/temp/main.txt");
  EXPECT_NE(main.find("goto LABEL_100;"), std::string::npos);
  EXPECT_NE(main.find("LABEL_START:;\r\nif(vxevent){evnt(2);r=0;}\r\n{\r\n"), std::string::npos) << main;
  // A line number and a name label on one line: both labels, one last_line.
  EXPECT_NE(main.find("LABEL_100:;\r\nlast_line=100;\r\nif(vxevent){evnt(3);r=0;}\r\nLABEL_FINISH:;\r\n"
                      "if(vxevent){evnt(3);r=0;}\r\n{\r\ngoto LABEL_START;"),
            std::string::npos)
      << main;
}

TEST_F(MainPassTest, DataBytesAndTheirBlock) {
  ASSERT_EQ(compile("DATA 1,\"a b\"\r\nDATA 3\r\n"), "");
  EXPECT_EQ(read_file("internal/temp/data.bin"), std::string("1,\"a b\",3,\0", 11));
  std::vector<std::string> global = generated("global.txt");
  std::vector<std::string> want = {"ptrszint data_size=10;", "extern \"C\"{",
                                   "extern char *_binary____temp_data_bin_start;", "}",
                                   "uint8 *data=(uint8*)&_binary____temp_data_bin_start;"};
  ASSERT_GE(global.size(), want.size());
  EXPECT_EQ(std::vector<std::string>(global.end() - 5, global.end()), want);
  // DATA writes no statement text.
  EXPECT_EQ(read_file("internal/temp/main.txt").find("\n{\r\n"), std::string::npos);
}

TEST_F(MainPassTest, DataBlockOfOtherInstancesAndTags) {
  compiler.mainmodule.ostag = "WIN";
  compiler.mainmodule.instancenumbertext = "3";
  ASSERT_EQ(compile("DATA 1\r\n"), "");
  std::vector<std::string> global = generated("global.txt");
  ASSERT_GE(global.size(), 4u);
  EXPECT_EQ(global[global.size() - 3], "extern char *binary_____temp3__data_bin_start;");
  EXPECT_EQ(global.back(), "uint8 *data=(uint8*)&binary_____temp3__data_bin_start;");
  fresh();
  compiler.mainmodule.datainline = 1;
  compiler.mainmodule.bytetext.resize(256);
  for (int n = 0; n < 256; n++) compiler.mainmodule.bytetext[n] = std::to_string(n) + ",";
  ASSERT_EQ(compile("DATA A\r\n"), "");
  global = generated("global.txt");
  ASSERT_GE(global.size(), 2u);
  EXPECT_EQ(global[global.size() - 2], "uint8 inline_data[]={65,44,0};");
  EXPECT_EQ(global.back(), "uint8 *data=&inline_data[0];");
}

TEST_F(MainPassTest, StatementSplit) {
  startpass();
  struct Case {
    const char *line, *statements;
  } cases[] = {
      {"IF a THEN b ELSE c", "IF a THEN|b|ELSE|c|END IF"},
      {"IF a THEN IF b THEN x ELSE y ELSE z", "IF a THEN|IF b THEN|x|ELSE|y|END IF|ELSE|z|END IF"},
      {"IF a THEN x ELSE IF b THEN y ELSE z", "IF a THEN|x|ELSE|IF b THEN|y|ELSE|z|END IF|END IF"},
      {"IF x GOTO 100", "IF x GOTO|GOTO 100|END IF"},
      {"IF x THEN", "IF x THEN"},
      {"a = 1: : b = 2", "a = 1|b = 2"},
      {"ELSE x = 1", "ELSE|x = 1"},
      {"ELSEIF a THEN b", "ELSEIF a THEN|b"},
      // The ELSE of CASE ELSE (marked "*") ends no single-line IF.
      {"CASE ELSE", "CASE ELSE*"},
      {"case   else ' note", "case else*"},
      {"SELECT CASE a: CASE ELSE: b = 1", "SELECT CASE a|CASE ELSE*|b = 1"},
      {"IF a THEN CASE ELSE", "IF a THEN|CASE ELSE*|END IF"},
      {"IF a THEN b ELSE CASE ELSE", "IF a THEN|b|ELSE|CASE ELSE*|END IF"},
      {"MYCASE ELSE", "MYCASE|ELSE|"},
      {"x$ = \"CASE\" ELSE", "x$ = \"CASE\",4|ELSE|"},
      {"CASE.ELSE", "CASE .|ELSE|"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(split(c.line), c.statements);
  }
}

// CASE ELSE across a continuation, among other statements and before a comment
// opens the CASE ELSE block; ELSE alone after a CASE is the ELSE of an IF.
TEST_F(MainPassTest, CaseElseWrittenApart) {
  struct Case {
    const char *program, *message;
  } cases[] = {
      {"SELECT CASE 1\r\nCASE _\r\n  ELSE\r\nEND SELECT\r\n", ""},
      {"SELECT CASE 1\r\nCASE 2: x = 1: CASE ELSE: x = 2\r\nEND SELECT\r\n", ""},
      {"SELECT CASE 1: CASE ELSE ' any\r\nEND SELECT\r\n", ""},
      {"SELECT CASE 1\r\nCASE ELSE\r\nCASE 2\r\nEND SELECT\r\n", "Expected END SELECT"},
      {"SELECT CASE 1\r\nCASE 2: ELSE\r\nEND SELECT\r\n", "ELSE without IF"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(blanks(c.program));
    EXPECT_EQ(compile(c.program), c.message);
    fresh();
  }
}

// A "." between two words that reach into no user type joins them into one name,
// its type suffix kept; REM and DATA inside such a name are words, and a label
// may hold a period.
TEST_F(MainPassTest, DottedNamesAreOneWord) {
  expectlayouts({
      {"my.rem = 1", "my.rem = 1"},
      {"a.b$ = \"x\"", "a.b$ = \"x\""},
      {"pic.DATA% = 2", "pic.DATA% = 2"},
      {"x.y.z& = 3: PRINT x.y.z&", "x.y.z& = 3: PRINT x.y.z&"},
      {"a.5# = 2: c$ = a.b$ + \"\"", "a.5# = 2: c$ = a.b$ + \"\""},
      {"later.rem: n.x = 1", "later.rem: n.x = 1"},
      // A string literal or a comment that holds a dot's C++ form keeps it.
      {"PRINT \"__ASCII_CHR_046__\"; q.r", "PRINT \"__ASCII_CHR_046__\"; q.r"},
      {"x = 1 ' __ASCII_CHR_046__ and .", "x = 1 ' __ASCII_CHR_046__ and ."},
  });
}

// A dotted name and the same name with its dot's C++ form written out are one
// name: one variable, one SUB, one label.
TEST_F(MainPassTest, DottedNameAndItsCppFormAreOneName) {
  struct Case {
    const char *program, *message, *file, *name;
    int32 declarations;
  } cases[] = {
      {"a__ASCII_CHR_046__b = 5\r\na.b = a.b + 1\r\nPRINT A.B\r\n", "", "global.txt", "__SINGLE_A__ASCII_CHR_046__B",
       1},
      {"DIM s.t AS INTEGER\r\nDIM S__ASCII_CHR_046__T AS INTEGER\r\n", "Name already in use", "", "", 0},
      {"my__ASCII_CHR_046__sub 1\r\nSUB my.sub (v)\r\nEND SUB\r\n", "", "", "", 0},
      {"GOTO the__ASCII_CHR_046__end\r\nthe.end:\r\n", "", "main.txt", "LABEL_THE__ASCII_CHR_046__END:", 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.program);
    EXPECT_EQ(compile(c.program), c.message);
    if (*c.file) {
      int32 n = 0;
      for (const std::string &line : generated(c.file)) n += line.find(c.name) != std::string::npos;
      EXPECT_EQ(n, c.declarations);
    }
    fresh();
  }
}

TEST_F(MainPassTest, LayoutOfALine) {
  startpass();
  struct Case {
    const char *line, *layout;
  } cases[] = {
      {":", ":"},
      {"a=1::b=2", "a = 1:: b = 2"},
      {"let  c=3 ' note", "LET c = 3 ' note"},
      {"data 1, \"x y\"", "DATA 1,\"x y\""},
      {"print#1, 5;a$", "PRINT #1, 5; a$"},
      {"?#1,5", "PRINT #1, 5"},
      {"close#1", "CLOSE #1"},
      {"write#2,a", "WRITE #2, a"},
      // A declared name's suffix stands between the name and its bounds.
      {"dim a$(1 to 10,5),b(2) as long,c%", "DIM a$(1 TO 10, 5), b(2) AS LONG, c%"},
      {"redim x&(n*2)", "REDIM x&(n * 2)"},
      // Single-line IFs inside single-line IFs close without a written END IF.
      {"if a then b=1 else if c then b=2", "IF a THEN b = 1 ELSE IF c THEN b = 2"},
      {"if a then if c then b=1 else b=2", "IF a THEN IF c THEN b = 1 ELSE b = 2"},
      {"if a then b=1 else if c then b=2 else if d then b=3 else b=4",
       "IF a THEN b = 1 ELSE IF c THEN b = 2 ELSE IF d THEN b = 3 ELSE b = 4"},
      {"  d  =  ", "d  ="},  // an error line is sent back as written
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    compileerrorof([&] { compilesourceline(c.line); });
    if (compiler.compileerrorflag) {
      compiler.compileerrorflag = 0;
      EXPECT_EQ(compiler.line.layoutvalid, 1);
      EXPECT_EQ(compiler.line.originalline, c.layout);
      continue;
    }
    EXPECT_EQ(bas::rtrim(blanks(compiler.line.layout.text())), c.layout);
    EXPECT_EQ(compiler.editorexchange.pendingrequest, std::string(1, '\3'));
  }
}

TEST_F(MainPassTest, IncludedLinesKeepTheIncludingLine) {
  write_file("inc.bi", "i = 1\r\ni = 2\r\ni = \r\n");
  EXPECT_EQ(compile("a = 1\r\n'$INCLUDE:'inc.bi'\r\nb = 2\r\n"), "Expected ... = expression");
  EXPECT_EQ(compiler.pass.sourceline, 2);
  EXPECT_EQ(compiler.pass.includecontext, " in line 3 of inc.bi included");
  fresh();
  write_file("inc.bi", "i = 1\r\n");
  EXPECT_EQ(compile("a = 1\r\n'$INCLUDE:'inc.bi'\r\nb = 2\r\n"), "");
  EXPECT_NE(read_file("internal/temp/main.txt").find("evnt(2);}}\r\n{\r\n"), std::string::npos);
}

TEST_F(MainPassTest, FurtherPassesHaveALimit) {
  compiler.tables.passes = 0;
  for (int i = 0; i < MAXPASSES; i++) countfurtherpass();
  EXPECT_THROW(countfurtherpass(), InternalCompilerError);
}

TEST_F(MainPassTest, OpenBlocksAndRoutinesAtTheEnd) {
  startpass();
  compiler.pass.blocklevel = 2;
  compiler.pass.blocktype[2] = 12;
  compiler.pass.blockline[2] = 7;
  EXPECT_EQ(compileerrorof([] { endofpass(); }), "SELECT CASE without END SELECT");
  EXPECT_EQ(compiler.pass.sourceline, 7);
  compiler.pass.blocktype[2] = 4;
  EXPECT_EQ(compileerrorof([] { endofpass(); }), "DO without LOOP");
  compiler.pass.blocklevel = 0;
  compiler.pass.currentsubname = "S";
  compiler.pass.currentsubline = 9;
  EXPECT_EQ(compileerrorof([] { endofpass(); }), "SUB/FUNCTION without END SUB/FUNCTION");
  EXPECT_EQ(compiler.pass.sourceline, 9);
}

TEST_F(MainPassTest, LabelCheckOfRestoreAndMainModuleReferences) {
  startpass();
  // A label of the main module and one of routine 1 with the same name.
  auto add = [](const std::string &name, int32 scope, int32 state) {
    int32 i = newlabel();
    HashInsert(name, HASHFLAG_LABEL, i);
    LabelEntry &e = compiler.labels.entries[i];
    e.labeltext = name;
    e.labelscope = scope;
    e.labelstate = (uint8)state;
    e.dataoffset = 5;
    return i;
  };
  int32 a = add("10", 0, 1);
  compiler.labels.entries[a].restoreflag = 1;
  EXPECT_TRUE(labelcheck());
  closefragment(Fragment::Global);
  std::vector<std::string> global = generated("global.txt");
  ASSERT_FALSE(global.empty());
  EXPECT_EQ(global.back(), "ptrszint data_at_LABEL_10=5;");

  add("10", 1, 1);
  compiler.labels.entries[a].firstuseline = 4;
  EXPECT_EQ(compileerrorof([] { labelcheck(); }), "Ambiguous DATA label");
  EXPECT_EQ(compiler.pass.sourceline, 4);
  compiler.labels.entries[a].restoreflag = 0;
  compiler.labels.entries[a].refsubnumber = 1;  // a RUN 10 made inside routine 1
  EXPECT_EQ(compileerrorof([] { labelcheck(); }), "Common label within a SUB/FUNCTION");

  // A name compiled as a SUB call and never defined as a label asks for one
  // further pass, then is an error.
  compiler.labels.count = 0;
  int32 b = add("MYSUB", 0, 0);
  compiler.labels.entries[b].firstuseline = 9;
  compiler.pass.ambiguouslabels = {"MYSUB"};
  compiler.tables.resolvedlabels.clear();
  EXPECT_FALSE(labelcheck());
  EXPECT_EQ(compiler.tables.resolvedlabels, std::set<std::string>{"MYSUB"});
  EXPECT_EQ(compileerrorof([] { labelcheck(); }), "Label not defined");
  EXPECT_EQ(compiler.pass.sourceline, 9);
}

TEST_F(MainPassTest, ExecutableNameInUseTakesTheNextNumber) {
  write_file("held", "");
  ASSERT_TRUE(compilerfileopenlocked(5, "held"));
  EXPECT_EQ(freeoutputname("held", ""), "held(2)");
  ASSERT_TRUE(compilerfileopenlocked(6, "held(2)"));
  EXPECT_EQ(freeoutputname("held", ""), "held(3)");
  EXPECT_EQ(new_error, 0);
}

// The prompts of INPUT and LINE INPUT, and INPUT # from a file number in an array
// element, are shown by the program input/input_prompts.
TEST_F(MainPassTest, KeyboardAndFileInput) {
  struct Case {
    const char *statement;
    std::vector<std::string> lines;  // generated lines that must appear, in order
  } cases[] = {
      // A window close while INPUT waits also ends the program in the runtime.
      {"INPUT a$", {"vxs_input(1,1);", "if (stop_program) end();", "vxs_cleanup(vxs_tmp_base,0);"}},
      {"DIM c AS _BIT: INPUT c", {"vxs_input_variabletypes[1]=", "vxs_input(1,1);"}},
      {"INPUT #1, a$, b", {"sub_file_input_string(tmp_fileno,", "revert_input_check();"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.statement);
    ASSERT_EQ(compile(std::string(c.statement) + "\r\n"), "");
    expectinorder(c.lines);
    fresh();
  }
  expecterrors({
      {"LINE INPUT a$, b$", "Too many variables"},
      {"LINE INPUT x", "Expected string variable"},
      {"INPUT #1", "Expected # ... , ..."},
      {"INPUT #1,", "Expected , ..."},
      {"LINE INPUT #1, x", "Expected string-variable"},
      {"LINE INPUT #1, a$, b$", "Too many variables"},
      {"INPUT", "INPUT STATEMENT: SYNTAX ERROR! (NO VARIABLES LISTED FOR INPUT)"},
      {"INPUT \"p\" a", "INPUT STATEMENT: SYNTAX ERROR!"},
      {"INPUT 1", "Expected variable"},
      {"DIM b(3) AS _BIT: INPUT b(1)", "INPUT cannot handle BIT array elements yet"},
  });
}

TEST_F(MainPassTest, ResolvedLabelsSurviveAFurtherPassButNotANewCompile) {
  startpass();
  compiler.tables.resolvedlabels = {"NAME"};
  compiler.pass.ambiguouslabels = {"NAME"};
  ASSERT_TRUE(compilestart());
  startmainpass();
  EXPECT_EQ(compiler.tables.resolvedlabels, std::set<std::string>{"NAME"});
  EXPECT_TRUE(compiler.pass.ambiguouslabels.empty());
  compilereset();
  EXPECT_TRUE(compiler.tables.resolvedlabels.empty());
}

// Each jump and label the main pass writes is recorded as it is written, with
// its place in its line: the passes after it (the cut into functions) read the
// records, never the text, so a line that jumps and has no record would leave a
// jump across the functions of a cut. A C++ break of main.txt (a statement's
// frame, a FOR loop's exit test) is in its line's shape: one that the cut did not
// know could land in a function without its loop.
TEST_F(MainPassTest, EachJumpAndLabelIsRecorded) {
  const char *program =
      "ON ERROR GOTO handler\nON TIMER(1) GOSUB tick\n10 a = 1\nGOSUB sub1\nON a GOTO 10, 20\nON a GOSUB sub1\n"
      "20 IF a THEN\nb = 2\nELSEIF a = 3 THEN\nb = 3\nELSE\nb = 4\nEND IF\nIF a THEN GOTO 10\n"
      "SELECT CASE a\nCASE 1\nb = 5\nCASE ELSE\nb = 6\nEND SELECT\n"
      "DO\nEXIT DO\nLOOP UNTIL a\nWHILE a\nWEND\nFOR i = 1 TO 2\nEXIT FOR\nNEXT\n"
      "PRINT a; b\nPRINT USING \"##\"; a\nOPEN \"f\" FOR INPUT AS #1\nINPUT #1, a\nWRITE #1, a\nREAD a\n"
      "RUN 20\nRUN\nEND\nsub1: RETURN\ntick: RETURN 20\nhandler: RESUME NEXT\nRESUME\nRESUME 10\nDATA 1\n"
      "SUB s\nEXIT SUB\nRUN 10\nEND SUB\n";
  keepfilesinmemory(compiler.mainmodule.tempfolder);
  ASSERT_EQ(compile(program), "");
  BlockShapes mainshapes = generatedfiles().shapes("main.txt");
  struct {
    const char *file;
    Fragment fragment;
  } files[] = {{"main.txt", Fragment::Main},       {"ret0.txt", Fragment::Return},
               {"ret1.txt", Fragment::Return},     {"mainerr.txt", Fragment::Errors},
               {"runline.txt", Fragment::RunLine}, {"ontimerj.txt", Fragment::OnTimerJump}};
  const std::regex jump("goto ([A-Za-z_][A-Za-z0-9_]*);|return NULL;"), label("^([A-Za-z_][A-Za-z0-9_]*):;?$");
  std::set<std::string> targets;
  size_t breaks = 0;
  for (const auto &f : files) {
    SCOPED_TRACE(f.file);
    std::vector<std::string> lines = generatedfiles().lines(f.file);
    for (size_t i = 0; i < lines.size(); i++) {
      const std::string &l = lines[i];
      std::vector<std::string> written;
      for (std::sregex_iterator m(l.begin(), l.end(), jump), end; m != end; ++m) written.push_back((*m)[1]);
      size_t exit = f.fragment == Fragment::Main ? l.find("break;") : std::string::npos;
      if (f.fragment == Fragment::Main) {
        ASSERT_LT(i, mainshapes.size());
        const BlockShape &s = mainshapes[i];
        size_t shaped = (size_t)std::count(s.steps, s.steps + s.size, BlockStep::Break);
        EXPECT_EQ(shaped, exit == std::string::npos ? 0u : 1u) << l;
        breaks += shaped;
      }
      std::smatch name;
      bool labelled = std::regex_match(l, name, label) && name[1] != "default";
      const JumpLine *r = compiler.jumps.find(f.fragment, l);
      if (written.empty() && !labelled) {
        EXPECT_TRUE(!r || (r->jumps.empty() && r->label.empty())) << l;
        continue;
      }
      ASSERT_NE(r, nullptr) << l;
      EXPECT_EQ(r->label, labelled ? name[1].str() : "") << l;
      const std::vector<JumpSite> &gotos = r->jumps;
      ASSERT_EQ(gotos.size(), written.size()) << l;
      for (size_t k = 0; k < written.size(); k++) {
        const JumpSite &j = gotos[k];
        EXPECT_EQ(j.target, written[k]) << l;
        EXPECT_EQ(j.kind, j.target.empty() ? JumpKind::Return : JumpKind::Goto) << l;
        ASSERT_LT(j.from, j.to) << l;
        EXPECT_EQ(l.substr(j.from, j.to - j.from), j.target.empty() ? "return NULL;" : "goto " + j.target + ";");
        targets.insert(j.target);
      }
    }
  }
  EXPECT_GE(breaks, 3u);  // the frames' and the FOR loop's
  // The program reaches every kind of jump it was written for.
  for (const char *t : {"LABEL_HANDLER", "LABEL_TICK", "LABEL_10", "LABEL_20", "RETURN_DISPATCH", "RETURN_1", "S_0",
                        "exit_subfunc", ""})
    EXPECT_TRUE(targets.count(t)) << t;
  for (const char *stem : {"S_", "skip", "dl_exit_", "ei_", "sc_", "fornext_exit_", "fornext_error", "RETURN_SITE_"})
    EXPECT_TRUE(std::any_of(targets.begin(), targets.end(), [&](const std::string &t) {
      return t.compare(0, strlen(stem), stem) == 0;
    })) << stem;
  keepfilesinmemory("");
}

// A compile error carries its own place: the source line and the column of the
// statement at fault, in the pre-pass and in the main pass alike (0 where a line
// is refused before its statements are split).
TEST_F(MainPassTest, ACompileErrorCarriesItsLineAndColumn) {
  struct Case {
    const char *program, *message;
    int32 line, column;
  } cases[] = {
      {"PRINT 1\nPRINT 2: x = 1 +\n", "Expected variable/value after '+'", 2, 10},
      {"a = 1\n\n  PRINT 3:   NEXT\n", "NEXT without FOR", 3, 14},
      {"PRINT 1\n   CONST\n", "Expected CONST name = value/expression", 2, 4},
      {"PRINT 1\nx = 1 `\n", "Unexpected character on line", 2, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.program);
    write_file("prog.bas", c.program);
    compiler.mainmodule.consolesource = "prog.bas";
    CompileError error("", -1, -1);
    try {
      compilereset();
      compilestart();
      consoleprepass();
      consolepasses();
    } catch (const CompileError &e) {
      error = e;
    }
    EXPECT_EQ(error.message, c.message);
    EXPECT_EQ(error.line, c.line);
    EXPECT_EQ(error.column, c.column);
  }
}

// Each declaration and include the main pass writes at the outer level of the
// main module and of the declarations' files is recorded as it is written: the
// cut into functions moves a function's declarations by the records alone, so a
// declaration without one would stay behind in the frame, out of the segments'
// reach.
TEST_F(MainPassTest, EachDeclarationIsRecorded) {
  const char *program =
      "DIM a AS INTEGER, b AS LONG, c AS SINGLE, d AS DOUBLE, e AS _INTEGER64, f AS _BYTE, g AS _UNSIGNED LONG\n"
      "DIM s AS STRING, t AS STRING * 8, o AS _OFFSET, q(10) AS LONG, r(1 TO a) AS STRING\n"
      "FOR i = 1 TO 2: NEXT\nFOR c = 1 TO 2 STEP .25: NEXT\nFOR g = 1 TO 2: NEXT\n"
      "SELECT CASE s\nCASE \"x\"\nEND SELECT\nSELECT CASE c\nCASE 1\nEND SELECT\n"
      "ON a GOTO 10\n10 PRINT USING \"##\"; a\nOPEN \"f\" FOR BINARY AS #1\nGET #1, , b\nPUT #1, , d\n"
      "CALL w(1, s)\nx = h(2)\n"
      "SUB w (n, u AS STRING)\nSTATIC k AS LONG\nDIM m AS DOUBLE, v(3) AS INTEGER\n"
      "FOR j = 1 TO 2: NEXT\nSELECT CASE m\nCASE 1\nEND SELECT\nPRINT USING \"#\"; m\nCALL w(m + 1, u)\nEND SUB\n"
      "FUNCTION h (z)\nh = z\nEND FUNCTION\n";
  ASSERT_EQ(compile(program), "");
  flushkeptfiles();
  // A declaration as the main pass writes one: a type, a name, a value, alone.
  const std::regex declaration(
      "^(?!(goto|return|delete) )(static )?[A-Za-z_][A-Za-z0-9_]*( \\*|\\*| )[A-Za-z_][A-Za-z0-9_]*(=.*)?;$");
  const std::regex include("^#include \"([^\"]*)\"$");
  struct {
    const char *file;
    Fragment fragment;
  } files[] = {{"main.txt", Fragment::Main},
               {"maindata.txt", Fragment::Data},
               {"data1.txt", Fragment::Data},
               {"data2.txt", Fragment::Data}};
  size_t declarations = 0, includes = 0;
  for (const auto &f : files) {
    SCOPED_TRACE(f.file);
    std::vector<std::string> lines = generated(f.file);
    EXPECT_FALSE(lines.empty());
    int depth = 0;
    for (const std::string &l : lines) {
      const DeclarationLine *r = compiler.declarationlines.find(f.fragment, l);
      if (std::regex_match(l, include)) {
        // (the main module's RETURN switch ends its body)
        DeclarationKind kind = l == "#include \"ret0.txt\"" ? DeclarationKind::ReturnSwitch : DeclarationKind::Include;
        EXPECT_TRUE(r && r->kind == kind) << l;
        includes++;
      } else if (depth == 0 && std::regex_match(l, declaration)) {
        EXPECT_TRUE(r && r->kind == DeclarationKind::Variable && r->parts) << l;
        declarations++;
      } else if (depth == 0) {
        EXPECT_EQ(r, nullptr) << l;
      }
      depth += std::count(l.begin(), l.end(), '{') - std::count(l.begin(), l.end(), '}');
    }
  }
  EXPECT_GE(declarations, 30u);
  EXPECT_GE(includes, 5u);
}
