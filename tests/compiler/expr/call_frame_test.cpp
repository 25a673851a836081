// evaluatefunc's frame: argument counts, left-out arguments and the passed flag,
// splitting at commas, DECLARE LIBRARY routines and the trace.
#include "call_test.h"

namespace {

using CallFrames = Calls;

// Each row gives an expression, the call text and the result type. Where a routine has an optional
// argument that is left out, NULL fills its place and the final flag is 0; when it is written the
// flag is 1. Routines such as left$ and asc take no flag.
TEST_F(CallFrames, OptionalArgumentsAndThePassedFlag) {
  userfunction("NOP", {});
  userfunction("G", {TYPELONG - ISPOINTER, TYPELONG - ISPOINTER});
  // The element address for m(1, 2): each index has its own base subtracted and is checked against
  // its own limit, then the second is scaled by entry 6 and added to the first.
  const std::string m12 = "((int16*)(__ARRAY_M[0]))[array_check(( 1 )-__ARRAY_M[8],__ARRAY_M[9])+"
                          "array_check(( 2 )-__ARRAY_M[4],__ARRAY_M[5])*__ARRAY_M[6]]";
  expectforms({
      {"timer", "func_timer(NULL,0)", ISFLOAT + 32},
      {"timer ( 1 )", "func_timer( 1 ,1)", ISFLOAT + 32},
      {"input$ ( 5 )", "func_input( 5 ,NULL,0)", ISSTRING},
      {"input$ ( 5 , 2 )", "func_input( 5 , 2 ,1)", ISSTRING},
      {"input$ ( 5 , # 2 )", "func_input( 5 , 2 ,1)", ISSTRING},
      {"instr ( t , \"x\",1 )", "func_instr(NULL,__STRING_T,vxs_new_txt_len(\"x\",1),0)", 32},
      {"instr ( 2 , t , t )", "func_instr( 2 ,__STRING_T,__STRING_T,1)", 32},
      {"mid$ ( t , 2 )", "func_mid(__STRING_T, 2 ,NULL,0)", ISSTRING},
      {"left$ ( t , 2 )", "vxs_left(__STRING_T, 2 )", ISSTRING},
      {"nop", "FUNC_NOP()", 32},
      // Commas inside brackets do not split arguments.
      {"g ( m ( 1 , 2 ) , 3 )", "FUNC_G(" + m12 + ", 3 )", 32},
      {"asc ( t )", "vxs_asc(__STRING_T)", 32},
      {"asc ( t , 2 )", "vxs_asc(__STRING_T, 2 )", 32},
  });
}

TEST_F(CallFrames, CountsAndStubs) {
  // Two optional blocks still let only one argument be left out.
  resetid();
  // Built by hand to get two optional blocks in one layout. The single argument goes to the second
  // place, the first becomes NULL and the flag is 0; with no argument at all the count is wrong.
  compiler.tables.currentrecord.lookupname = "TWOOPT";
  compiler.tables.currentrecord.routinekind = 1;
  compiler.tables.currentrecord.runtimename = "func_twoopt";
  compiler.tables.currentrecord.arglayout = "[?][,?]";
  compiler.tables.currentrecord.argcount = 2;
  compiler.tables.currentrecord.argtypes[0] = compiler.tables.currentrecord.argtypes[1] = TYPELONG - ISPOINTER;
  compiler.tables.currentrecord.returntype = TYPELONG - ISPOINTER;
  registerid();
  EXPECT_EQ(compile("twoopt ( 1 )"), "func_twoopt(NULL, 1 ,0)");
  userfunction("G2", {TYPELONG - ISPOINTER, TYPELONG - ISPOINTER, TYPELONG - ISPOINTER});
  // A comma with nothing after it counts as an empty argument, not a missing one, so left$ ( t , )
  // gives a different message from left$ ( t ).
  expecterrors({
      {"twoopt", "Incorrect number of arguments passed to function"},
      {"left$ ( t )", "Incorrect number of arguments passed to function"},
      {"instr ( t )", "Incorrect number of arguments passed to function"},
      {"instr ( 1 , t , t , t )", "Incorrect number of arguments passed to function"},
      {"chr$", "Incorrect number of arguments passed to function"},
      {"asc ( t , 1 , 2 )", "Incorrect number of arguments passed to function"},
      {"fre ( 1 )", "Command not implemented"},
      {"fileattr ( 1 , 2 )", "Command not implemented"},
      {"left$ ( t , )", "Expected expression before , or )"},
      {"g2 ( 1 , , 2 )", "Expected expression before , or )"},
  });
}

TEST_F(CallFrames, LibraryRoutines) {
  // Fills the shared current record directly in order to set libraryroutine. resetid must come
  // first, to drop what the previous entry left, and registerid last, once the fields are
  // complete.
  auto library = [](const char *name, const char *runtime, std::vector<int32> params, int32 result) {
    resetid();
    IdEntry &e = compiler.tables.currentrecord;
    e.lookupname = name;
    e.routinekind = 1;
    e.libraryroutine = 1;
    e.runtimename = runtime;
    e.argcount = int16(params.size());
    for (size_t k = 0; k < params.size(); k++) e.argtypes[k] = params[k];
    e.returntype = result;
    registerid();
  };
  library("GETENV", "(  char*  )getenv", {ISSTRING}, ISSTRING);
  library("ABSL", "(  int32  )labs", {TYPELONG - ISPOINTER}, TYPELONG - ISPOINTER);
  library("PTR", "ptrfunc", {compiler.typeoffset - ISPOINTER}, TYPELONG - ISPOINTER);
  // A string argument is passed as its character pointer and a string result is wrapped in
  // vxs_new_txt. In the nested call only the outer labs keeps its cast, and a literal 0 for an
  // offset parameter becomes NULL.
  expectforms({
      {"getenv ( t )", "vxs_new_txt((  char*  )getenv((char*)(__STRING_T)->chr))", ISSTRING},
      {"absl ( absl ( l ) )", "(  int32  )labs(labs(*__LONG_L))", 32},
      {"ptr ( 0 )", "ptrfunc(NULL)", 32},
  });
}

TEST_F(CallFrames, DebugTrace) {
  // Mode 1 makes the separators the bytes that s and r hold below; the call at the end sets mode 0
  // again for later tests.
  setseparators(1);
  compiler.debugmode = 1;
  std::string path = std::string(ZELV_BUILD_DIR) + "/calls_debug_trace.txt";
  // The trace has to be open before the first compile, and it is closed again before the file is
  // read.
  ASSERT_TRUE(openfragment(Fragment::Trace, path, COMPILERFILE_OUTPUT));
  userfunction("FARR", {TYPELONG + ISARRAYREF});
  compile("left$ ( t , 2 )");
  compile("farr ( a ( ) )");
  compile("_mk$ ( long , l )");
  closefragment(Fragment::Trace);
  compiler.debugmode = 0;
  std::ifstream in(path, std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string s = "\xfa", r = "\xb3";
  // Each text must be directly followed by CR LF, so it has to end its trace line but may start
  // anywhere in it. The array reference is the id of A, the separator and index 0.
  for (const std::string &want : std::vector<std::string>{
           "evaluatingfunction:LEFT:T" + s + "," + s + "2%", std::string("evaluatefunc:out:vxs_left(__STRING_T, 2 )"),
           "evaluatefunc:array reference:[" + std::to_string(id("A")) + r + "0]", std::string("_MK:[LONG]:[&]")})
    EXPECT_NE(all.find(want + "\r\n"), std::string::npos) << want;
  setseparators(0);
}

}  // namespace
