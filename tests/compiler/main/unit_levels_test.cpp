// The level of each unit by what it holds: the main pass records each routine's
// loops and calls, and the build marks each unit with the level of what it holds:
// -O0 for code that runs once, -Og for loops, -O2 for what loops call.
#include <algorithm>
#include "tests/compiler/main/main_test.h"
#include "tests/support/kept_folder.h"

namespace {

RoutineRecord routine(const std::string &name, bool loops, const std::set<std::string> &calls) {
  RoutineRecord r = routinerecord("void", name);
  r.loops = loops;
  r.calls = calls;
  return r;
}

// Each routine's level as a letter: Q quick (-O0), L loops (-Og), H hot (-O2).
std::string levelletters(const RoutineRecords &records) {
  UnitLevels levels = unitlevels(records);
  std::string letters;
  for (const RoutineRecord &r : records.routines) letters += "QLH"[(int)levels.heads.at(r.head)];
  return letters;
}

}  // namespace

// Hot: what a loop calls (and what that calls), a routine that its calls reach
// again, and what a main module that loops calls; a routine that loops and that
// no loop calls builds at the level of loops; the rest runs once. A twin and a
// routine's segment are as their routine, a main module's segment as its record
// says.
TEST(UnitLevels, WhatLoopsCallIsHotALoopAloneLoopsAndTheRestRunsOnce) {
  struct {
    const char *what;
    bool mainloops;
    std::vector<RoutineRecord> routines;
    const char *levels;  // of the routines, in order
  } cases[] = {
      {"nothing loops", false, {routine("SUB_A", false, {"SUB_B"}), routine("SUB_B", false, {})}, "QQ"},
      {"a loop, what it calls two deep, and a routine only straight code calls",
       false,
       {routine("SUB_A", true, {"SUB_B"}), routine("SUB_B", false, {"SUB_C"}), routine("SUB_C", false, {}),
        routine("SUB_D", false, {"SUB_C"}), routine("SUB_E", false, {})},
       "LHHQQ"},
      {"a routine that loops, called from a loop",
       false,
       {routine("SUB_A", true, {"SUB_B"}), routine("SUB_B", true, {})},
       "LH"},
      {"recursion through another routine",
       false,
       {routine("SUB_A", false, {"FUNC_F"}), routine("FUNC_F", false, {"FUNC_G"}),
        routine("FUNC_G", false, {"FUNC_F", "SUB_H"}), routine("SUB_H", false, {}), routine("SUB_I", false, {"SUB_H"})},
       "QHHHQ"},
      {"a main module that loops", true, {routine("SUB_A", false, {}), routine("SUB_B", true, {})}, "HL"},
      {"a main module that loops calls one that loops", true, {routine("SUB_A", true, {})}, "H"},
      {"calls of what the program does not hold", false, {routine("SUB_A", false, {"sub_print", "LIB"})}, "Q"},
  };
  for (auto &k : cases) {
    SCOPED_TRACE(k.what);
    RoutineRecords records;
    records.routines = k.routines;
    records.mainmodule.loops = k.mainloops;
    records.mainmodule.calls = {"SUB_A"};
    EXPECT_EQ(levelletters(records), k.levels);
    EXPECT_EQ(unitlevels(records).main, k.mainloops ? UnitLevel::Loops : UnitLevel::Quick);
    // A twin and a segment of a routine are as the routine; a segment of the
    // main module loops when its record says so (one inside the main loop), else
    // it runs once (the run before the main loop).
    RoutineRecord twin = routinerecord("void", k.routines[0].name + "_byvalue"), before, inside, part;
    twin.twin = true, twin.of = k.routines[0].name;
    before = routinerecord("void", "vxmain_seg1");
    inside = routinerecord("void", "vxmain_seg2");
    before.segment = inside.segment = true;
    inside.loops = true;
    part = routinerecord("int32", "vxseg1_" + k.routines[0].name);
    part.segment = true, part.of = k.routines[0].name;
    for (const RoutineRecord *r : {&twin, &before, &inside, &part}) records.routines.push_back(*r);
    std::string first(1, k.levels[0]);
    EXPECT_EQ(levelletters(records), k.levels + first + "QL" + first);
  }
}

// What the main pass records: FOR, DO, WHILE, a GOTO (plain, after THEN, or of
// ON ... GOTO) to a label above it and RUN make loops, a GOTO down and a GOSUB do
// not; the SUBs and FUNCTIONs a routine calls, not the built-in ones.
TEST_F(ConsoleCompileTest, TheMainPassRecordsEachRoutinesLoopsAndCalls) {
  struct {
    const char *body;
    bool loops;
  } cases[] = {
      {"FOR i = 1 TO 2: NEXT", true},
      {"DO: LOOP UNTIL 1", true},
      {"WHILE 0: WEND", true},
      {"top: PRINT: GOTO top", true},
      {"10 PRINT: IF i THEN 10", true},
      {"top: ON i GOTO top", true},
      {"GOTO down\nPRINT\ndown: PRINT", false},
      {"GOSUB sub1\nEXIT SUB\nsub1: RETURN", false},
      {"PRINT LEFT$(\"ab\", 1); b%(2)", false},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.body);
    ASSERT_EQ(
        compile(std::string("a\nSUB a\n") + k.body + "\nEND SUB\nFUNCTION b% (n%)\nc\nEND FUNCTION\nSUB c\nEND SUB\n"),
        "");
    const std::vector<RoutineRecord> &r = compiler.routines.routines;
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].loops, k.loops);
    EXPECT_EQ(r[0].calls, std::string(k.body).find("b%(") != std::string::npos ? std::set<std::string>{"FUNC_B"}
                                                                               : std::set<std::string>{});
    EXPECT_FALSE(r[1].loops);
    EXPECT_EQ(r[1].calls, std::set<std::string>{"SUB_C"});
    EXPECT_FALSE(compiler.routines.mainmodule.loops);
    EXPECT_EQ(compiler.routines.mainmodule.calls, std::set<std::string>{"SUB_A"});
  }
  ASSERT_EQ(compile("PRINT\nRUN\n"), "");
  EXPECT_TRUE(compiler.routines.mainmodule.loops);
}

// A program in parts: each part starts with the mark of the highest level of
// its routines, the shell with that of the main module; a large program of one
// unit is marked only when nothing in it loops.
TEST_F(MainTest, EachUnitIsMarkedWithTheLevelOfWhatItHolds) {
  const std::string filler = "// " + std::string(200, 'x') + "\n";
  RoutineRecords records;
  std::string prototypes, main = "S_0:;\n", routines;
  for (int r = 1; r <= 4; r++) {
    std::string name = "SUB_" + std::to_string(r);
    // SUB_2 loops and calls SUB_4; SUB_3 runs once
    records.routines.push_back(
        routine(name, r == 2, r == 2 ? std::set<std::string>{"SUB_4"} : std::set<std::string>{}));
    prototypes += "void " + name + "();\n";
    main += name + "();\n";
    routines += "void " + name + "(){\nZELV_STATEMENT_LOCALS;\n";
    for (int i = 0; i < 260; i++) routines += filler;  // past PART_MAX_BYTES: a part each
    routines += "}\n";
  }
  records.mainmodule.loops = true;
  records.mainmodule.calls = {"SUB_1"};
  write_file("internal/temp/global.txt", recordedglobals({{GlobalKind::Variable, "ptrszint data_size", "0"}}));
  write_file("internal/temp/regsf.txt", prototypes);
  write_file("internal/temp/main.txt", main + "return NULL;\n}\n" + routines);
  KeptFolder parts("./internal/temp/");
  ASSERT_EQ(writebuildparts(parts.files, records, compiler.globals, unitlevels(records), PositionRecords()), 4);
  parts.write();
  auto mark = [](const std::string &file) {
    std::string text = read_file("internal/temp/" + file);
    return text.substr(0, text.find('\n'));
  };
  EXPECT_EQ(mark("main.txt"), "// unit level -Og");
  const char *expected[] = {"-O2", "-Og", "-O0", "-O2"};  // SUB_1 called by the main loop
  for (int p = 1; p <= 4; p++)
    EXPECT_EQ(mark("part" + std::to_string(p) + ".cpp"), std::string("// unit level ") + expected[p - 1]) << p;
  // One unit (a prototype that allows no parts): marked when nothing loops, not
  // when something does.
  for (bool loops : {false, true}) {
    records.routines[1].loops = loops;
    records.mainmodule.loops = false;
    write_file("internal/temp/regsf.txt", "#include \"lib.h\"\n" + prototypes);
    write_file("internal/temp/main.txt", main + "return NULL;\n}\n" + routines);
    KeptFolder whole("./internal/temp/");
    ASSERT_EQ(writebuildparts(whole.files, records, compiler.globals, unitlevels(records), PositionRecords()), 0);
    whole.write();
    EXPECT_EQ(mark("main.txt"), loops ? "S_0:;" : "// unit level -O0") << loops;
  }
}

namespace {

// The segments of a cut main module with the arrays their code reaches: A the
// run before the loop, B the loop's body, C the lines a GOSUB from the loop runs.
struct SegmentHolds {
  bool loops;
  std::string arrays;
  bool dispatch;  // it runs a group of segments cut from its block
};

// The records of the main module's segments once the compiled program is cut.
std::vector<SegmentHolds> cutsegments() {
  std::vector<SegmentHolds> held;
  endofcompile();
  generatedpasses();
  GeneratedFiles files = generatedfiles();
  if (splitmainmodule(files, compiler.routines, compiler.jumps, compiler.declarationlines, compiler.checks,
                      compiler.globals, compiler.positions) <= 0)
    return held;
  std::string main = files.text("main.txt");
  std::vector<size_t> at;
  for (const RoutineRecord &r : compiler.routines.routines)
    if (r.segment && r.of.empty()) at.push_back(main.find(r.head));
  std::vector<size_t> ends(at);
  std::sort(ends.begin(), ends.end());
  ends.push_back(std::string::npos);  // (the last segment runs to the text's end)
  size_t k = 0;
  for (const RoutineRecord &r : compiler.routines.routines) {
    if (!r.segment || !r.of.empty()) continue;
    size_t from = at[k++], to = *std::upper_bound(ends.begin(), ends.end(), from);
    std::string text = main.substr(from, to == std::string::npos ? std::string::npos : to - from), arrays;
    for (const char *a : {"A", "B", "C"})
      if (text.find(std::string("__ARRAY_LONG_") + a + "[") != std::string::npos) arrays += a;
    held.push_back({r.loops, arrays, text.find("VXSEG_G") != std::string::npos});
  }
  return held;
}

std::string lines(const char *array, int count) {
  std::string text;
  for (int k = 0; k < count; k++)
    text += std::string(array) + "(" + std::to_string(k % 100) + ") = " + array + "(" + std::to_string((k + 1) % 100) +
            ") + " + std::to_string(k) + "\n";
  return text;
}

}  // namespace

// A segment of a cut main module loops when its lines are inside a loop (a DO,
// WHILE or FOR block, or the lines from a label to a GOTO or GOSUB back to it),
// when an event handler starts in it, or when it follows such a segment (the
// lines after the loop, which a GOSUB from the loop runs); the run before the
// main loop does not, nor does anything of a program whose jumps all go forward.
TEST_F(MainPassTest, TheCutKnowsWhichSegmentsRunInALoop) {
  const std::string before = "DIM a(100) AS LONG, b(100) AS LONG, c(100) AS LONG\n" + lines("a", 500);
  const std::string tail = "PRINT 1\nEND\ntail:\n" + lines("c", 400) + "RETURN\n";
  struct {
    const char *what;
    std::string program;
    bool loops;  // the program has a loop
  } cases[] = {
      {"a DO loop", before + "DO\n" + lines("b", 500) + "GOSUB tail\nLOOP UNTIL q& = 0\n" + tail, true},
      {"a WHILE loop", before + "WHILE q& = 0\n" + lines("b", 500) + "q& = 1: GOSUB tail\nWEND\n" + tail, true},
      {"a FOR loop", before + "FOR f& = 1 TO 2\n" + lines("b", 500) + "GOSUB tail\nNEXT f&\n" + tail, true},
      {"a GOTO back", before + "top:\n" + lines("b", 500) + "GOSUB tail\nIF q& = 0 THEN q& = 1: GOTO top\n" + tail,
       true},
      {"a GOSUB from the loop to lines before it",
       before + "GOTO start\ntail:\n" + lines("c", 400) + "RETURN\nstart:\nDO\n" + lines("b", 500) +
           "GOSUB tail\nLOOP UNTIL q& = 0\nEND\n",
       true},
      {"an event handler before the loop",
       before + "ON TIMER(1) GOSUB handler\nTIMER ON\nGOTO start\nhandler:\n" + lines("c", 400) +
           "RETURN\nstart:\nDO\n" + lines("b", 500) + "LOOP UNTIL q& = 0\nEND\n",
       true},
      {"no loop", before + lines("b", 500) + "GOSUB tail\n" + tail, false},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.what);
    keepfilesinmemory(compiler.mainmodule.tempfolder);
    ASSERT_EQ(compile(k.program), "");
    std::vector<SegmentHolds> held = cutsegments();
    ASSERT_GT(held.size(), 4u);
    size_t looping = 0;
    for (size_t s = 0; s < held.size(); s++) {
      SCOPED_TRACE(s);
      looping += held[s].loops;
      // (the segment that holds the loop's dispatch holds the end of the run too)
      if (!k.loops || (held[s].arrays == "A" && !held[s].dispatch)) {
        EXPECT_FALSE(held[s].loops) << held[s].arrays;
      } else if (held[s].arrays.find_first_of("BC") != std::string::npos) {
        EXPECT_TRUE(held[s].loops) << held[s].arrays;
      }
    }
    EXPECT_EQ(looping > 0, k.loops);
  }
}
