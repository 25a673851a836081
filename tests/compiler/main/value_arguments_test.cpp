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

// The records of FUNC_F (its frame bounded by its stack or counted) and SUB_G.
RoutineRecords records(const std::string &frame, const Parameters &params) {
  RoutineRecords r;
  r.routines = {routinerecord("int32", "FUNC_F", params, frame != stacked), routinerecord("void", "SUB_G", {}, false)};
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
  struct {
    const char *what;
    std::string mainstatement, frame, statement;
    Parameters params;
    std::string data, routinestatement, mainafter;
    bool twin;
  } cases[] = {
      {"values in a recursion", "print(FUNC_F(&(pass3= 35 )));", stacked, recursion, number, "",
       "*_FUNC_F_LONG_F=FUNC_F_byvalue(*_FUNC_F_LONG_N-1,0)+FUNC_F_byvalue((int64)(2),0);",
       "print(FUNC_F_byvalue( 35 ,0));", true},
      {"values within values, and text like a call",
       "print(FUNC_F(&(pass3=FUNC_F(&(pass4=2))+1)),\"FUNC_F(&(pass5=1))\");", stacked, "*_FUNC_F_LONG_F=1;", number,
       "", "*_FUNC_F_LONG_F=1;", "print(FUNC_F_byvalue(FUNC_F_byvalue(2,0)+1,0),\"FUNC_F(&(pass5=1))\");", true},
      {"a variable", "print(FUNC_F(_MAIN_LONG_X));", stacked, "*_FUNC_F_LONG_F=FUNC_F(_FUNC_F_LONG_N);", number, "", "",
       "", false},
      {"a variable beside a value",
       "print(FUNC_F(_MAIN_LONG_X,&(pass3=2)));",
       stacked,
       "*_FUNC_F_LONG_F=1;",
       {{"int32", "_FUNC_F_LONG_N"}, {"double", "_FUNC_F_DOUBLE_D"}},
       "",
       "",
       "",
       false},
      {"a value in conventional memory", "print(FUNC_F(&(*pass3=2)));", stacked, "*_FUNC_F_LONG_F=1;", number, "", "",
       "", false},
      {"a routine whose frame is counted", "print(FUNC_F(&(pass3=2)));", "ZELV_STATEMENT_LOCALS;", "*_FUNC_F_LONG_F=1;",
       number, "", "", "", false},
      {"a string parameter",
       "print(FUNC_F(&(pass3=2)));",
       stacked,
       "*_FUNC_F_LONG_F=1;",
       {{"vxs", "_FUNC_F_STRING_S"}},
       "",
       "",
       "",
       false},
      {"a static of its own", "print(FUNC_F(&(pass3=2)));", stacked, "*_FUNC_F_LONG_F=1;", number, "static int32 once;",
       "", "", false},
      {"a long routine", "print(FUNC_F(&(pass3=2)));", stacked, "*_FUNC_F_LONG_F=1;" + std::string(2000, ' '), number,
       "", "", "", false},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<std::string> main = program(k.mainstatement, k.frame, k.statement, k.params);
    RoutineRecords routines = records(k.frame, k.params);
    std::vector<std::string> prototypes = {routines.routines[0].prototype, routines.routines[1].prototype};
    std::map<std::string, std::vector<std::string>> included = {
        {"data1.txt", {"int32 _FUNC_F_LONG_F_value=0;", k.data}}, {"free1.txt", {}}, {"data2.txt", {}}};
    const std::vector<std::string> before = main, prototypesbefore = prototypes;
    EXPECT_EQ(passvaluearguments(main, prototypes, routines, included), k.twin ? 1 : 0);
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
    // The twin's record: its head and prototype, its numbers by value and its depth.
    ASSERT_EQ(routines.routines.size(), 3u);
    const RoutineRecord &t = routines.routines.back();
    EXPECT_TRUE(t.twin);
    EXPECT_FALSE(t.pool);
    EXPECT_EQ(t.name, "FUNC_F_byvalue");
    EXPECT_EQ(t.prototype, prototypes.back());
    EXPECT_EQ(t.head, main[19]);
    ASSERT_EQ(t.parameters.size(), 2u);
    EXPECT_FALSE(t.parameters[0].reference);
    EXPECT_EQ(t.parameters[0].name, "_FUNC_F_LONG_N_byvalue");
    // Once made, the twin is not made again.
    std::vector<std::string> again = main;
    EXPECT_EQ(passvaluearguments(again, prototypes, routines, included), 0);
    EXPECT_EQ(again, main);
  }
  // A file the routine includes that could not be read: no twin.
  std::vector<std::string> main = program("print(FUNC_F(&(pass3=2)));", stacked, "*_FUNC_F_LONG_F=1;"),
                           prototypes = {"int32 FUNC_F(int32*_FUNC_F_LONG_N);", "void SUB_G();"};
  RoutineRecords routines = records(stacked, number);
  EXPECT_EQ(passvaluearguments(main, prototypes, routines, {{"free1.txt", {}}, {"data2.txt", {}}}), 0);
  EXPECT_EQ(main, program("print(FUNC_F(&(pass3=2)));", stacked, "*_FUNC_F_LONG_F=1;"));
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
  ASSERT_EQ(passvaluearguments(main, prototypes, routines, {{"data1.txt", {}}, {"free1.txt", {}}, {"data2.txt", {}}}),
            1);
  EXPECT_EQ(main[2], "print(FUNC_F_byvalue(1,1,1,1,1,1,1,1,1,1,1,1,1,0));");
  EXPECT_EQ(prototypes.back(), "int32 FUNC_F_byvalue(int8 A_byvalue,uint8 B_byvalue,int16 C_byvalue,uint16 "
                               "D_byvalue,int32 E_byvalue,uint32 F_byvalue,int64 G_byvalue,uint64 H_byvalue,float "
                               "I_byvalue,double J_byvalue,long double K_byvalue,ptrszint L_byvalue,uptrszint "
                               "M_byvalue,int32 frame_twin_depth);");
  EXPECT_EQ(main[20], "int8 *A=&A_byvalue;");
  EXPECT_EQ(main[30], "long double *K=&K_byvalue;");
}

}  // namespace
