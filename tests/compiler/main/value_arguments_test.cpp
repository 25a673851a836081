// Values passed as values: which routines get a twin that takes its numbers by
// value, which calls call it, and what stays as it was.
#include "main_test.h"
#include "compiler/main/cpp_build.h"

namespace {

const std::string stacked = "ZELV_STACK_FRAME_LOCALS;";
using Parameters = std::vector<std::pair<std::string, std::string>>;
const Parameters number = {{"int32", "_FUNC_F_LONG_N"}};

std::string parametertext(const Parameters &params) {
  std::string text;
  for (const auto &p : params) text += (text.empty() ? "" : ",") + p.first + "*" + p.second;
  return text;
}

// The records of FUNC_F (its frame bounded by its stack or counted) and SUB_G, and
// the calls with values alone that the main module and FUNC_F wrote.
RoutineRecords records(const std::string &frame, const Parameters &params, const std::vector<ValueCall> &maincalls = {},
                       const std::vector<ValueCall> &routinecalls = {}) {
  RoutineRecords r;
  r.routines = {routinerecord("int32", "FUNC_F", params, frame != stacked), routinerecord("void", "SUB_G", {}, false)};
  r.mainmodule.valuecalls = maincalls;
  r.routines[0].valuecalls = routinecalls;
  return r;
}

// The main module with one statement, then FUNC_F (whose frame line, statement and
// parameter list are given), then SUB_G.
std::vector<std::string> program(const std::string &mainstatement, const std::string &frame,
                                 const std::string &statement, const Parameters &params = number) {
  return {"S_0:;",
          "do{",
          mainstatement,
          "if(!vxevent)break;evnt(1);}while(r);",
          "sub_end();",
          "return NULL;",
          "}",
          "int32 FUNC_F(" + parametertext(params) + "){",
          frame,
          "#include \"data1.txt\"",
          "if (new_error) goto exit_subfunc;",
          "do{",
          statement,
          "if(!vxevent)break;evnt(3);}while(r);",
          "goto exit_subfunc;",
          "exit_subfunc:;",
          "#include \"free1.txt\"",
          "return *_FUNC_F_LONG_F;",
          "}",
          "void SUB_G(){",
          stacked,
          "#include \"data2.txt\"",
          "exit_subfunc:;",
          "}"};
}

TEST(ValueArguments, OnlyValuesReachATwinOfASmallRoutineOfNumbers) {
  const std::string recursion = "*_FUNC_F_LONG_F=FUNC_F(&(pass1=*_FUNC_F_LONG_N-1))+FUNC_F(&(pass2=(int64)(2)));";
  const std::vector<ValueCall> recursive = {{"FUNC_F", "FUNC_F(&(pass1=*_FUNC_F_LONG_N-1))", {"*_FUNC_F_LONG_N-1"}},
                                            {"FUNC_F", "FUNC_F(&(pass2=(int64)(2)))", {"(int64)(2)"}}},
                               two = {{"FUNC_F", "FUNC_F(&(pass3=2))", {"2"}}};
  struct {
    const char *what;
    std::string mainstatement, frame, statement;
    Parameters params;
    std::vector<ValueCall> maincalls, routinecalls;
    bool statics;
    std::string routinestatement, mainafter;
    bool twin;
  } cases[] = {
      {"values in a recursion",
       "print(FUNC_F(&(pass3= 35 )));",
       stacked,
       recursion,
       number,
       {{"FUNC_F", "FUNC_F(&(pass3= 35 ))", {" 35 "}}},
       recursive,
       false,
       "*_FUNC_F_LONG_F=FUNC_F_byvalue(*_FUNC_F_LONG_N-1,0)+FUNC_F_byvalue((int64)(2),0);",
       "print(FUNC_F_byvalue( 35 ,0));",
       true},
      // (the calls written for a call's arguments are recorded before it)
      {"values within values, and text like a call",
       "print(FUNC_F(&(pass3=FUNC_F(&(pass4=2))+1)),\"FUNC_F(&(pass5=1))\");",
       stacked,
       "*_FUNC_F_LONG_F=1;",
       number,
       {{"FUNC_F", "FUNC_F(&(pass4=2))", {"2"}},
        {"FUNC_F", "FUNC_F(&(pass3=FUNC_F(&(pass4=2))+1))", {"FUNC_F(&(pass4=2))+1"}}},
       {},
       false,
       "*_FUNC_F_LONG_F=1;",
       "print(FUNC_F_byvalue(FUNC_F_byvalue(2,0)+1,0),\"FUNC_F(&(pass5=1))\");",
       true},
      {"calls side by side within a call and after it",
       "print(FUNC_F(&(pass3=FUNC_F(&(pass4=1))+FUNC_F(&(pass6=FUNC_F(&(pass7=2)))))),FUNC_F(&(pass8=3)));",
       stacked,
       "*_FUNC_F_LONG_F=1;",
       number,
       {{"FUNC_F", "FUNC_F(&(pass4=1))", {"1"}},
        {"FUNC_F", "FUNC_F(&(pass7=2))", {"2"}},
        {"FUNC_F", "FUNC_F(&(pass6=FUNC_F(&(pass7=2))))", {"FUNC_F(&(pass7=2))"}},
        {"FUNC_F",
         "FUNC_F(&(pass3=FUNC_F(&(pass4=1))+FUNC_F(&(pass6=FUNC_F(&(pass7=2))))))",
         {"FUNC_F(&(pass4=1))+FUNC_F(&(pass6=FUNC_F(&(pass7=2))))"}},
        {"FUNC_F", "FUNC_F(&(pass8=3))", {"3"}}},
       {},
       false,
       "*_FUNC_F_LONG_F=1;",
       "print(FUNC_F_byvalue(FUNC_F_byvalue(1,0)+FUNC_F_byvalue(FUNC_F_byvalue(2,0),0),0),FUNC_F_byvalue(3,0));",
       true},
      {"no call with values alone",
       "print(FUNC_F(_MAIN_LONG_X));",
       stacked,
       "*_FUNC_F_LONG_F=FUNC_F(_FUNC_F_LONG_N);",
       number,
       {},
       {},
       false,
       "",
       "",
       false},
      {"a call recorded but not written",
       "print(FUNC_F(_MAIN_LONG_X));",
       stacked,
       "*_FUNC_F_LONG_F=1;",
       number,
       two,
       {},
       false,
       "",
       "",
       false},
      {"a routine whose frame is counted",
       "print(FUNC_F(&(pass3=2)));",
       "ZELV_STATEMENT_LOCALS;",
       "*_FUNC_F_LONG_F=1;",
       number,
       two,
       {},
       false,
       "",
       "",
       false},
      {"a string parameter",
       "print(FUNC_F(&(pass3=2)));",
       stacked,
       "*_FUNC_F_LONG_F=1;",
       {{"vxs", "_FUNC_F_STRING_S"}},
       two,
       {},
       false,
       "",
       "",
       false},
      {"a static of its own",
       "print(FUNC_F(&(pass3=2)));",
       stacked,
       "*_FUNC_F_LONG_F=1;",
       number,
       two,
       {},
       true,
       "",
       "",
       false},
      {"a long routine",
       "print(FUNC_F(&(pass3=2)));",
       stacked,
       "*_FUNC_F_LONG_F=1;" + std::string(2000, ' '),
       number,
       two,
       {},
       false,
       "",
       "",
       false},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<std::string> main = program(k.mainstatement, k.frame, k.statement, k.params);
    RoutineRecords routines = records(k.frame, k.params, k.maincalls, k.routinecalls);
    routines.routines[0].statics = k.statics;
    std::vector<std::string> prototypes = {routines.routines[0].prototype, routines.routines[1].prototype};
    const std::vector<std::string> before = main, prototypesbefore = prototypes;
    EXPECT_EQ(passvaluearguments(main, prototypes, routines), k.twin ? 1 : 0);
    if (!k.twin) {
      EXPECT_EQ(main, before);
      EXPECT_EQ(prototypes, prototypesbefore);
      continue;
    }
    // The routine and its twin call the twin, the twin with its depth and one; the
    // twin follows the routine, its parameter pointing at the value it took and its
    // depth tested, its lines otherwise the routine's.
    std::vector<std::string> expected = program(k.mainafter, stacked, k.routinestatement);
    std::string depth = k.routinestatement;
    for (size_t at = depth.find(",0)"); at != std::string::npos; at = depth.find(",0)", at + 1))
      depth.replace(at, 3, ",frame_twin_depth+1)");
    std::vector<std::string> twin = program(k.mainafter, stacked, depth);
    twin = std::vector<std::string>(twin.begin() + 8, twin.begin() + 19);
    twin.insert(twin.begin(),
                {"int32 FUNC_F_byvalue(int32 _FUNC_F_LONG_N_byvalue,int32 frame_twin_depth){",
                 "int32 *_FUNC_F_LONG_N=&_FUNC_F_LONG_N_byvalue;", "frame_twin_check(frame_twin_depth);"});
    expected.insert(expected.begin() + 19, twin.begin(), twin.end());
    EXPECT_EQ(main, expected);
    EXPECT_EQ(prototypes.back(), "int32 FUNC_F_byvalue(int32 _FUNC_F_LONG_N_byvalue,int32 frame_twin_depth);");
    EXPECT_EQ(prototypes.size(), 3u);
    // The twin's record: its head and prototype, its numbers by value and its depth,
    // and the routine it is the twin of.
    ASSERT_EQ(routines.routines.size(), 3u);
    const RoutineRecord &t = routines.routines.back();
    EXPECT_TRUE(t.twin);
    EXPECT_FALSE(t.pool);
    EXPECT_EQ(t.name, "FUNC_F_byvalue");
    EXPECT_EQ(t.of, "FUNC_F");
    EXPECT_EQ(t.prototype, prototypes.back());
    EXPECT_EQ(t.head, main[19]);
    ASSERT_EQ(t.parameters.size(), 2u);
    EXPECT_FALSE(t.parameters[0].reference);
    EXPECT_EQ(t.parameters[0].name, "_FUNC_F_LONG_N_byvalue");
    // Once made, the twin is not made again.
    std::vector<std::string> again = main;
    EXPECT_EQ(passvaluearguments(again, prototypes, routines), 0);
    EXPECT_EQ(again, main);
  }
}

// Every kind of number, each parameter by value and pointed at.
TEST(ValueArguments, EachKindOfNumberIsTakenAsItself) {
  Parameters params = {{"int8", "A"},        {"uint8", "B"},    {"int16", "C"},    {"uint16", "D"}, {"int32", "E"},
                       {"uint32", "F"},      {"int64", "G"},    {"uint64", "H"},   {"float", "I"},  {"double", "J"},
                       {"long double", "K"}, {"ptrszint", "L"}, {"uptrszint", "M"}};
  std::string call = "FUNC_F(";
  for (int i = 0; i < 13; i++) call += std::string(i ? "," : "") + "&(pass" + std::to_string(i + 1) + "=1)";
  std::vector<std::string> main = program("print(" + call + "));", stacked, "*_FUNC_F_LONG_F=1;", params);
  RoutineRecords routines = records(stacked, params);
  std::vector<std::string> prototypes = {routines.routines[0].prototype};
  std::vector<std::string> values(13, "1");
  routines.mainmodule.valuecalls = {{"FUNC_F", call + ")", values}};
  ASSERT_EQ(passvaluearguments(main, prototypes, routines), 1);
  EXPECT_EQ(main[2], "print(FUNC_F_byvalue(1,1,1,1,1,1,1,1,1,1,1,1,1,0));");
  EXPECT_EQ(prototypes.back(), "int32 FUNC_F_byvalue(int8 A_byvalue,uint8 B_byvalue,int16 C_byvalue,uint16 "
                               "D_byvalue,int32 E_byvalue,uint32 F_byvalue,int64 G_byvalue,uint64 H_byvalue,float "
                               "I_byvalue,double J_byvalue,long double K_byvalue,ptrszint L_byvalue,uptrszint "
                               "M_byvalue,int32 frame_twin_depth);");
  EXPECT_EQ(main[20], "int8 *A=&A_byvalue;");
  EXPECT_EQ(main[30], "long double *K=&K_byvalue;");
}

}  // namespace

namespace {

// What the main pass records of the calls it writes: a call of the program's own
// routine whose every argument is a value stored for it (a FUNCTION's or a SUB's,
// with CALL or without), not one that passes a variable, nor one whose arguments
// go first to locals so that they are taken in order; and a static of a routine's
// own where a statement declares one.
TEST_F(ConsoleCompileTest, TheMainPassRecordsTheCallsOfValuesAloneAndTheStatics) {
  const std::string routines = "FUNCTION f& (n&)\nf& = n&\nEND FUNCTION\nSUB s (a%, b#)\nEND SUB\n";
  struct {
    const char *main;
    std::vector<std::pair<std::string, size_t>> calls;  // callee, its values
  } cases[] = {
      {"PRINT f&(2)", {{"FUNC_F", 1}}}, {"PRINT f&(f&(2) + 1)", {{"FUNC_F", 1}, {"FUNC_F", 1}}},
      {"x& = 1: PRINT f&(x&)", {}},     {"x& = 1: PRINT f&((x&))", {{"FUNC_F", 1}}},
      {"s 1, 2.5", {{"SUB_S", 2}}},     {"CALL s(1, 2.5)", {{"SUB_S", 2}}},
      {"x% = 1: s x%, 2.5", {}},        {"PRINT LEN(STR$(f&(2)))", {{"FUNC_F", 1}}},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.main);
    ASSERT_EQ(compile(std::string(k.main) + "\n" + routines), "");
    const std::vector<ValueCall> &calls = compiler.routines.mainmodule.valuecalls;
    ASSERT_EQ(calls.size(), k.calls.size());
    std::string main = generatedtext("main.txt");
    for (size_t i = 0; i < calls.size(); i++) {
      EXPECT_EQ(calls[i].callee, k.calls[i].first);
      EXPECT_EQ(calls[i].values.size(), k.calls[i].second);
      EXPECT_EQ(calls[i].text.compare(0, calls[i].callee.size() + 7, calls[i].callee + "(&(pass"), 0) << calls[i].text;
      EXPECT_NE(main.find(calls[i].text), std::string::npos) << calls[i].text;
    }
    // The second call holds the first.
    if (calls.size() == 2 && calls[0].callee == "FUNC_F") {
      EXPECT_NE(calls[1].values[0].find(calls[0].text), std::string::npos) << calls[1].text;
    }
  }
  // Arguments with an effect each: taken in order through locals, the call then
  // names them (the calls within them are recorded as they are).
  ASSERT_EQ(compile("PRINT g&(f&(1), f&(2))\nFUNCTION g& (a&, b&)\nEND FUNCTION\n" + routines), "");
  ASSERT_EQ(compiler.routines.mainmodule.valuecalls.size(), 2u);
  EXPECT_EQ(compiler.routines.mainmodule.valuecalls[1].callee, "FUNC_F");
  for (const char *body : {"SELECT CASE n& + 1\nCASE 1\nEND SELECT", "ON n& GOTO 10\n10 PRINT",
                           "DIM a$(1)\nREDIM _PRESERVE a$(n&)", "PRINT n&"}) {
    SCOPED_TRACE(body);
    ASSERT_EQ(compile(std::string("PRINT f&(1)\nFUNCTION f& (n&)\n") + body + "\nEND FUNCTION\n"), "");
    ASSERT_EQ(compiler.routines.routines.size(), 1u);
    EXPECT_EQ(compiler.routines.routines[0].statics, std::string(body) != "PRINT n&");
  }
}

// The build's passes over a program as it is compiled: a recursive FUNCTION of
// numbers called with values gets its twin, which the calls then call, also two
// statements that write the same call (they share its temporary).
TEST_F(ConsoleCompileTest, ARecursionOfValuesCallsTheTwin) {
  keepfilesinmemory(compiler.mainmodule.tempfolder);
  ASSERT_EQ(compile("PRINT fib&(20)\nPRINT fib&(20)\nFUNCTION fib& (n&)\n"
                    "IF n& < 2 THEN fib& = n& ELSE fib& = fib&(n& - 1) + fib&(n& - 2)\nEND FUNCTION\n"),
            "");
  generatedpasses();
  std::string main = generatedfiles().text("main.txt"), prototypes = generatedfiles().text("regsf.txt");
  EXPECT_NE(prototypes.find("FUNC_FIB_byvalue(int32 "), std::string::npos) << prototypes;
  EXPECT_EQ(main.find("FUNC_FIB(&(pass"), std::string::npos) << main;
  size_t calls = 0;
  for (size_t at = main.find("FUNC_FIB_byvalue("); at != std::string::npos; at = main.find("FUNC_FIB_byvalue(", at + 1))
    calls++;
  EXPECT_EQ(calls, 7u) << main;  // the main module's two, the two of each, the twin's head
}

}  // namespace

namespace {

// A line that the pass rewrites keeps its jumps on record, where they now stand:
// the cut reads them to know which lines it may not split.
TEST(ValueArguments, ARewrittenLineKeepsItsJumpsOnRecord) {
  const std::string mainline = "if (vxs_print_number(FUNC_F(&(pass3=2))+FUNC_F(&(pass4=15)))) goto skip1;";
  const std::string routineline = "if (vxs_print_number(FUNC_F(&(pass1=*_FUNC_F_LONG_N-1)))) goto skip2;";
  std::vector<std::string> main = program(mainline, stacked, routineline);
  RoutineRecords routines =
      records(stacked, number, {{"FUNC_F", "FUNC_F(&(pass3=2))", {"2"}}, {"FUNC_F", "FUNC_F(&(pass4=15))", {"15"}}},
              {{"FUNC_F", "FUNC_F(&(pass1=*_FUNC_F_LONG_N-1))", {"*_FUNC_F_LONG_N-1"}}});
  std::vector<std::string> prototypes = {routines.routines[0].prototype, routines.routines[1].prototype};
  JumpRecords jumps;
  recordjumps(jumps, Fragment::Main, mainline, {"skip1"});
  recordjumps(jumps, Fragment::Main, routineline, {"skip2"});
  ASSERT_EQ(passvaluearguments(main, prototypes, routines, {&jumps, nullptr, nullptr}), 1);
  struct {
    size_t line;
    const char *text, *jump;
  } rewritten[] = {
      {2, "if (vxs_print_number(FUNC_F_byvalue(2,0)+FUNC_F_byvalue(15,0))) goto skip1;", "goto skip1;"},
      {12, "if (vxs_print_number(FUNC_F_byvalue(*_FUNC_F_LONG_N-1,0))) goto skip2;", "goto skip2;"},
      {26, "if (vxs_print_number(FUNC_F_byvalue(*_FUNC_F_LONG_N-1,frame_twin_depth+1))) goto skip2;", "goto skip2;"},
  };
  for (const auto &r : rewritten) {
    SCOPED_TRACE(r.text);
    ASSERT_LT(r.line, main.size());
    EXPECT_EQ(main[r.line], r.text);
    const JumpLine *j = jumps.find(Fragment::Main, main[r.line]);
    ASSERT_NE(j, nullptr);
    ASSERT_EQ(j->jumps.size(), 1u);
    ASSERT_NE(j->jumps[0].from, std::string::npos);
    EXPECT_EQ(main[r.line].substr(j->jumps[0].from, j->jumps[0].to - j->jumps[0].from), r.jump);
  }
}

}  // namespace
