// The level of each unit by what it holds: the main pass records each routine's
// loops and calls, and the build marks as straight-line code the units whose
// routines run once, which the runner builds at -O0.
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

std::set<std::string> straightnames(const RoutineRecords &records) {
  UnitLevels levels = unitlevels(records);
  std::set<std::string> names;
  for (const RoutineRecord &r : records.routines)
    if (levels.straight.count(r.head)) names.insert(r.name);
  return names;
}

}  // namespace

// Hot: a routine that loops, what it calls (and what that calls), a routine that
// its calls reach again, and what a main module that loops calls; a twin and a
// routine's segment are as their routine, a main module's segment as the main
// module.
TEST(UnitLevels, RoutinesThatLoopsRunAreHotAndTheRestRunOnce) {
  struct {
    const char *what;
    bool mainloops;
    std::vector<RoutineRecord> routines;
    std::set<std::string> straight;
  } cases[] = {
      {"nothing loops", false, {routine("SUB_A", false, {"SUB_B"}), routine("SUB_B", false, {})}, {"SUB_A", "SUB_B"}},
      {"a loop and what it calls, two deep",
       false,
       {routine("SUB_A", true, {"SUB_B"}), routine("SUB_B", false, {"SUB_C"}), routine("SUB_C", false, {}),
        routine("SUB_D", false, {"SUB_C"})},
       {"SUB_D"}},
      {"recursion through another routine",
       false,
       {routine("FUNC_F", false, {"FUNC_G"}), routine("FUNC_G", false, {"FUNC_F", "SUB_H"}),
        routine("SUB_H", false, {}), routine("SUB_I", false, {"SUB_H"})},
       {"SUB_I"}},
      {"a main module that loops", true, {routine("SUB_A", false, {}), routine("SUB_B", false, {})}, {"SUB_B"}},
      {"calls of what the program does not hold", false, {routine("SUB_A", false, {"sub_print", "LIB"})}, {"SUB_A"}},
  };
  for (auto &k : cases) {
    SCOPED_TRACE(k.what);
    RoutineRecords records;
    records.routines = k.routines;
    records.mainmodule.loops = k.mainloops;
    records.mainmodule.calls = {"SUB_A"};
    EXPECT_EQ(straightnames(records), k.straight);
    EXPECT_EQ(unitlevels(records).mainstraight, !k.mainloops);
    // A twin and a segment of a routine are as the routine; a segment of the
    // main module as the main module.
    RoutineRecord twin = routinerecord("void", k.routines[0].name + "_byvalue"), segment, part;
    twin.twin = true, twin.of = k.routines[0].name;
    segment = routinerecord("void", "vxmain_seg1");
    segment.segment = true;
    part = routinerecord("int32", "vxseg1_" + k.routines[0].name);
    part.segment = true, part.of = k.routines[0].name;
    records.routines.push_back(twin);
    records.routines.push_back(segment);
    records.routines.push_back(part);
    UnitLevels levels = unitlevels(records);
    EXPECT_EQ(levels.straight.count(twin.head), k.straight.count(k.routines[0].name));
    EXPECT_EQ(levels.straight.count(part.head), k.straight.count(k.routines[0].name));
    EXPECT_EQ(levels.straight.count(segment.head) == 1, !k.mainloops);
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

// A program in parts: a part of routines that run once starts with the mark, one
// that holds a hot routine does not, nor does the shell of a main module that
// loops; a large program of one unit is marked when nothing in it loops.
TEST_F(MainTest, TheUnitsOfStraightLineCodeAreMarked) {
  const std::string filler = "// " + std::string(200, 'x') + "\n";
  RoutineRecords records;
  std::string prototypes, main = "S_0:;\n", routines;
  for (int r = 1; r <= 4; r++) {
    std::string name = "SUB_" + std::to_string(r);
    records.routines.push_back(routine(name, r == 3, {}));
    prototypes += "void " + name + "();\n";
    main += name + "();\n";
    routines += "void " + name + "(){\nZELV_STATEMENT_LOCALS;\n";
    for (int i = 0; i < 260; i++) routines += filler;  // past PART_MAX_BYTES: a part each
    routines += "}\n";
  }
  records.mainmodule.loops = true;
  write_file("internal/temp/global.txt", recordedglobals({{GlobalKind::Variable, "ptrszint data_size", "0"}}));
  write_file("internal/temp/regsf.txt", prototypes);
  write_file("internal/temp/main.txt", main + "return NULL;\n}\n" + routines);
  KeptFolder parts("./internal/temp/");
  ASSERT_EQ(writebuildparts(parts.files, records, compiler.globals, unitlevels(records), PositionRecords()), 4);
  parts.write();
  auto marked = [](const std::string &file) {
    return read_file("internal/temp/" + file).compare(0, std::string(STRAIGHT_UNIT_MARK).size(), STRAIGHT_UNIT_MARK) ==
           0;
  };
  EXPECT_FALSE(marked("main.txt"));
  for (int p = 1; p <= 4; p++) EXPECT_EQ(marked("part" + std::to_string(p) + ".cpp"), p != 3) << p;
  // One unit (a prototype that allows no parts), nothing looping: marked.
  records.routines[2].loops = false;
  records.mainmodule.loops = false;
  write_file("internal/temp/regsf.txt", "#include \"lib.h\"\n" + prototypes);
  write_file("internal/temp/main.txt", main + "return NULL;\n}\n" + routines);
  KeptFolder whole("./internal/temp/");
  ASSERT_EQ(writebuildparts(whole.files, records, compiler.globals, unitlevels(records), PositionRecords()), 0);
  whole.write();
  EXPECT_TRUE(marked("main.txt"));
}
