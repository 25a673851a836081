// Routine frames: which routines lose the pool's save and restore and the edge to
// their GOSUB dispatcher, and which keep them.
#include <set>
#include "main_test.h"

namespace {

const std::string save1 = "uint8 *tmp_mem_static_pointer=mem_static_pointer;", save2 = "uint32 tmp_cmem_sp=cmem_sp;",
                  restore1 = "if ((tmp_mem_static_pointer>=mem_static)&&(tmp_mem_static_pointer<=mem_static_limit)) "
                             "mem_static_pointer=tmp_mem_static_pointer; else mem_static_pointer=mem_static;",
                  restore2 = "cmem_sp=tmp_cmem_sp;",
                  entry = "if (__builtin_expect(return_dispatch_entry,0)) goto RETURN_DISPATCH;",
                  counted = "ZELV_STATEMENT_LOCALS;", stacked = "ZELV_STACK_FRAME_LOCALS;";

// A FUNCTION of one statement (and its data1.txt and free1.txt) after the main module.
std::vector<std::string> routine(const std::string &statement) {
  return {"S_0:;",
          "sub_end();",
          "return NULL;",
          "}",
          "int32 FUNC_F(int32*_FUNC_F_LONG_N){",
          counted,
          save1,
          save2,
          "#include \"data1.txt\"",
          "if (new_error) goto exit_subfunc;",
          entry,
          "do{",
          statement,
          "if(!vxevent)break;evnt(3);}while(r);",
          "goto exit_subfunc;",
          "#include \"ret1.txt\"",
          "exit_subfunc:;",
          "#include \"free1.txt\"",
          restore1,
          restore2,
          "return *_FUNC_F_LONG_F;",
          "}"};
}

// The shapes of such a routine's lines, with the roles their emitters give the
// frame's lines (a line of the routine's statement has none).
BlockShapes roles(const std::vector<std::string> &main) {
  BlockShapes shapes(main.size(), BlockShape::none());
  const std::pair<size_t, FrameLine> frame[] = {{5, FrameLine::CountedFrame}, {6, FrameLine::PoolSave},
                                                {7, FrameLine::PoolSave},     {10, FrameLine::DispatchEntry},
                                                {18, FrameLine::PoolRestore}, {19, FrameLine::PoolRestore}};
  for (const auto &f : frame) shapes[f.first].as(f.second);
  return shapes;
}

TEST(RoutineFrames, OnlyWhatChangesNoResultGoes) {
  RoutineRecords records;
  records.routines = {routinerecord("int32", "FUNC_F", {{"int32", "_FUNC_F_LONG_N"}}), routinerecord("void", "SUB_G")};
  records.routines[0].number = 1;
  struct {
    const char *what;
    bool takes;            // the routine's record says it takes from the pools
    const char *poolfile;  // a file of the program's that takes from them, or ""
    bool pool, dispatch;   // kept
    bool gosub = false;    // the routine's record says a RETURN jumps to its dispatcher
  } cases[] = {
      {"nothing taken", false, "", false, false},
      {"the routine takes", true, "", true, false},
      {"its data file takes", false, "data1.txt", true, false},
      {"its free file takes", false, "free1.txt", true, false},
      {"another routine's file takes", false, "data2.txt", false, false},
      {"the main module's file takes", false, "maindata.txt", false, false},
      {"a RETURN", false, "", false, true, true},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<std::string> main = routine("SUB_G();");
    std::vector<std::string> before = main;
    RoutineRecords r = records;
    r.routines[0].gosub = k.gosub;
    r.routines[0].takes = k.takes;
    std::set<std::string> poolfiles;
    if (*k.poolfile) poolfiles.insert(k.poolfile);
    BlockShapes shapes = roles(main);
    int32 changed = trimframes(main, r, poolfiles, &shapes);
    EXPECT_EQ(shapes.size(), main.size());
    EXPECT_EQ(r.routines[0].pool, k.pool);
    auto has = [&](const std::string &l) { return std::find(main.begin(), main.end(), l) != main.end(); };
    for (const std::string &l : {save1, save2, restore1, restore2}) EXPECT_EQ(has(l), k.pool) << l;
    EXPECT_EQ(has(entry), k.dispatch);
    // The frame is counted where it takes from the pool, else bounded by its stack.
    EXPECT_EQ(has(counted), k.pool);
    EXPECT_EQ(has(stacked), !k.pool);
    EXPECT_EQ(changed, k.pool && k.dispatch ? 0 : 1);
    // Everything else stays, in its order.
    std::vector<std::string> rest;
    for (const std::string &l : before)
      if (has(l)) rest.push_back(l);
      else if (l == counted && has(stacked)) rest.push_back(stacked);
    EXPECT_EQ(rest, main);
    EXPECT_EQ(main.size(), before.size() - (k.pool ? 0 : 4) - (k.dispatch ? 0 : 1));
  }
}

// The pass drops and rewrites the lines whose shapes say their part in the frame,
// whatever the text of the others; a routine with such a line not on record
// keeps that part of its frame, and with no shapes in step all of it.
TEST(RoutineFrames, TheFrameLinesAreKnownByTheirRoles) {
  RoutineRecords records;
  records.routines = {routinerecord("int32", "FUNC_F", {{"int32", "_FUNC_F_LONG_N"}})};
  records.routines[0].number = 1;
  records.routines[0].framelocals = {{"uint8 *", "tmp_mem_static_pointer", false}, {"uint32", "tmp_cmem_sp", false}};
  enum Shapes { InStep, Missing, Short };
  struct {
    const char *what, *statement;
    Shapes shapes;
    size_t unknown;         // the line whose role is not on record, or 0
    bool pool, dispatch;    // kept
    size_t saves, entries;  // lines of the first save's text and of the edge's left
  } cases[] = {
      {"a statement of a save's text", save1.c_str(), InStep, 0, false, false, 1, 0},
      {"a statement of the edge's text", entry.c_str(), InStep, 0, false, false, 0, 1},
      {"no shapes", "SUB_G();", Missing, 0, true, true, 1, 1},
      {"shapes out of step", "SUB_G();", Short, 0, true, true, 1, 1},
      {"a save not on record", "SUB_G();", InStep, 7, true, false, 1, 0},
      {"a restore not on record", "SUB_G();", InStep, 18, true, false, 1, 0},
      {"the count not on record", "SUB_G();", InStep, 5, true, false, 1, 0},
      {"the edge not on record", "SUB_G();", InStep, 10, false, true, 0, 1},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<std::string> main = routine(k.statement);
    RoutineRecords r = records;
    BlockShapes shapes = roles(main);
    if (k.unknown) shapes[k.unknown] = BlockShape::none();
    if (k.shapes == Short) shapes.pop_back();
    int32 changed = trimframes(main, r, {}, k.shapes == Missing ? nullptr : &shapes);
    EXPECT_EQ(r.routines[0].pool, k.pool);
    EXPECT_EQ(r.routines[0].dispatchentry, k.dispatch);
    EXPECT_EQ(r.routines[0].framelocals.empty(), !k.pool);
    auto count = [&](const std::string &l) { return (size_t)std::count(main.begin(), main.end(), l); };
    EXPECT_EQ(count(save1), k.saves);
    for (const std::string &l : {save2, restore1, restore2}) EXPECT_EQ(count(l), k.pool ? 1u : 0u) << l;
    EXPECT_EQ(count(counted), k.pool ? 1u : 0u);
    EXPECT_EQ(count(stacked), k.pool ? 0u : 1u);
    EXPECT_EQ(count(entry), k.entries);
    EXPECT_EQ(count("do{"), 1u);
    EXPECT_EQ(changed, k.pool && k.dispatch ? 0 : 1);
  }
}

// What the main pass records of a routine's code decides its frame: a SUB of one
// statement, the variables it reaches shared with the main module, so that its
// own files hold nothing but what the statement adds.
class RoutineFramesTest : public MainPassTest {
 protected:
  // Whether the frame pass keeps the frame of SUB s, whose body is the statement.
  bool keepsframe(const std::string &statement) {
    fresh();
    keepfilesinmemory(compiler.mainmodule.tempfolder);
    write_file("libz.a", "");
    std::string program =
        "TYPE pair\np AS LONG\nq AS LONG\nEND TYPE\n"
        "DECLARE LIBRARY \"z\"\nFUNCTION labs& (BYVAL n AS LONG)\nSUB lput (BYVAL n AS LONG)\nEND DECLARE\n"
        "DIM SHARED a AS LONG, b AS LONG, t$, u$, x AS pair, y AS pair\nREDIM SHARED arr(5) AS LONG\n"
        "s\nSUB s\n" +
        statement + "\nEND SUB\nSUB other (n AS LONG)\nn = n + 1\nEND SUB\n";
    std::string error = compile(program);
    EXPECT_EQ(error, "") << program;
    endofcompile();
    generatedpasses();
    for (const RoutineRecord &r : compiler.routines.routines)
      if (r.name == "SUB_S") return r.pool;
    ADD_FAILURE() << "no SUB_S";
    return true;
  }
};

TEST_F(RoutineFramesTest, ARoutineKeepsItsFrameWhereItsCodeMayTakeFromThePools) {
  struct {
    const char *what, *statement;
    bool keeps;
  } cases[] = {
      // Calls that take nothing, and statements whose compilers record theirs.
      {"arithmetic", "a = a * 3 + b \\ 2 + (b MOD 5)", false},
      {"an IF block", "IF a < b THEN\na = b\nELSE\nb = a\nEND IF", false},
      {"a FOR loop", "FOR a = 1 TO 3: b = b + a: NEXT", false},
      {"a call of another routine", "other a", false},
      {"a library's function", "a = labs(b)", false},
      {"a library's SUB", "lput b", false},
      {"a GOTO", "GOTO 10\n10 a = 1", false},
      // Calls that make a string temporary or take memory.
      {"a string store", "t$ = u$ + \"x\"", true},
      {"an array element", "a = arr(2)", true},
      {"a local variable", "k% = 1", true},
      {"a local string", "DIM k AS STRING: a = LEN(k)", true},
      // Statements whose compilers do not record their calls, and calls that
      // went unrecorded.
      {"PRINT", "PRINT a", true},
      {"SWAP of strings", "SWAP t$, u$", true},
      {"ERASE", "ERASE arr", true},
      {"a copy of a user type", "x = y", true},
      {"GOSUB", "GOSUB 20\nEXIT SUB\n20 RETURN", true},
      {"VARPTR", "a = VARPTR(b)", true},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_EQ(keepsframe(k.statement), k.keeps);
  }
}

}  // namespace

// The records the main pass makes of its routines: what the passes after it read.
TEST_F(MainPassTest, EachRoutineIsRecordedAsEmitted) {
  write_file("libz.a", "");
  ASSERT_EQ(compile("DECLARE LIBRARY \"z\"\n"
                    "FUNCTION labs& (BYVAL n AS LONG)\n"
                    "END DECLARE\n"
                    "SUB A (x AS LONG, s AS STRING, t() AS INTEGER) STATIC\n"
                    "GOSUB here\n"
                    "EXIT SUB\n"
                    "here: RETURN\n"
                    "END SUB\n"
                    "FUNCTION B# (d AS DOUBLE)\n"
                    "B# = d * 2\n"
                    "END FUNCTION\n"
                    "SUB C\n"
                    "END SUB\n"),
            "");
  flushkeptfiles();
  std::vector<std::string> main = generated("main.txt"), prototypes = generated("regsf.txt");
  const std::vector<RoutineRecord> &r = compiler.routines.routines;
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(compiler.routines.libraryroutines, std::vector<std::string>{"labs"});
  const char *names[] = {"SUB_A", "FUNC_B", "SUB_C"};
  for (size_t k = 0; k < r.size(); k++) {
    SCOPED_TRACE(names[k]);
    EXPECT_EQ(r[k].name, names[k]);
    EXPECT_EQ(r[k].number, int32(k + 1));
    // Its head opens its body, its prototype is a line of regsf.txt.
    auto head = std::find(main.begin(), main.end(), r[k].head);
    ASSERT_NE(head, main.end());
    EXPECT_EQ(*(head + 1), "ZELV_STATEMENT_LOCALS;");
    EXPECT_NE(std::find(prototypes.begin(), prototypes.end(), r[k].prototype), prototypes.end());
    EXPECT_EQ(r[k].gosub, k == 0);
    EXPECT_EQ(r[k].staticroutine, k == 0);
    EXPECT_FALSE(r[k].twin);
  }
  ASSERT_EQ(r[0].parameters.size(), 3u);
  const char *types[] = {"int32", "vxs", "ptrszint"};
  for (size_t p = 0; p < 3; p++) {
    EXPECT_EQ(r[0].parameters[p].ctype, types[p]);
    EXPECT_TRUE(r[0].parameters[p].reference);
    EXPECT_NE(r[0].head.find(r[0].parameters[p].name), std::string::npos);
  }
  ASSERT_EQ(r[1].parameters.size(), 1u);
  EXPECT_EQ(r[1].parameters[0].ctype, "double");
  EXPECT_TRUE(r[2].parameters.empty());
}
