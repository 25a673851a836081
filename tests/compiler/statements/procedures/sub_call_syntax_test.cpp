// The C++ text of statement-style calls, with the temporaries they declare,
// compiles with g++ -fsyntax-only against the runtime's public headers.
#include "proc_test.h"
#include "tests/compiler/expr/syntax_check.h"

namespace {

// Compiles a list of statement-style calls, gathers their text into one C++ source and has g++
// check its syntax, so a call with wrong argument types or an undeclared temporary fails here
// without being run. Each statement gives three pieces: declarations for file scope, temporaries,
// and the call itself.
TEST_F(SubCalls, GeneratedCallsCompileAgainstTheRuntimeHeaders) {
  std::string globals = variabledeclarations();
  usersub("S2", {TYPELONG, TYPELONG});
  usersub("NOARGS", {});
  usersub("STR1", {TYPESTRING});
  usersub("TAKEARR", {TYPEINTEGER + ISARRAYREF});
  usersub("REC1", {ISUDTTYPE + ISPOINTER + 2});
  int32 cmem = usersub("CMEM1", {TYPELONG});
  // Marks CMEM1's parameter as one that must live in conventional memory, so "cmem1 ( 5 )" has to
  // pass its value through a temporary there.
  compiler.tables.idcmemargs[cmem] = std::string(1, '\x01');
  // usersub only fills the compiler's tables, so g++ needs these prototypes; they must be kept in
  // step with the parameter types registered above.
  globals += "void SUB_S2(int32*,int32*); void SUB_NOARGS(); void SUB_STR1(vxs*);\n"
             "void SUB_TAKEARR(ptrszint*); void SUB_REC1(void*); void SUB_CMEM1(int32*);\n";
  const char *statements[] = {"s2 l , ( l )",
                              "call s2 ( 1 , 2 )",
                              "call noargs",
                              "noargs",
                              "s2 ul , s",
                              "s2 a ( 1 ) , r . n",
                              "s2 i , d",
                              "str1 t",
                              "str1 ( t )",
                              "str1 t + \"x\"",
                              "takearr m ( )",
                              "rec1 r",
                              "cmem1 l",
                              "cmem1 ( 5 )",
                              "cls",
                              "cls , 2",
                              "locate 1 , 2",
                              "line ( 1 , 2 ) - ( 3 , 4 ) , 5 , b",
                              "timer on",
                              "timer ( 1 ) off",
                              "get # 1 , 5",
                              "get # 1 , 5 , l",
                              "get # 1 , , t",
                              "put # 1 , , t",
                              "put # 1 , 2 , r",
                              "color 1 , 2"};
  std::string body, temporaries13, declarations18;
  for (const char *s : statements) {
    std::string call;
    // The raw text is asked for because it will be compiled, not compared with a fixed string.
    std::string err = compileerrorof([&] { statement(s, call, true); });
    ASSERT_EQ(err, "") << s;
    // Temporaries come before the call that uses them, and the braces keep names declared for one
    // statement from clashing with those of the next.
    body += "  {\n" + temporaries + call + "  }\n";
    declarations18 += declarations;
  }
  std::string path = std::string(ZELV_BUILD_DIR) + "/procedures_syntax_check.cpp";
  std::ofstream out(path);
  // The runtime header must come first, as the declarations below use its types; vxs_tmp_base is
  // declared because the cleanup after string calls names it.
  out << "#include \"runtime/runtime.h\"\n"
      << globals << declarations18 << "void generated_calls() {\nuint32 vxs_tmp_base=0;\n"
      << body << "}\n";
  out.close();
  std::string output;
  EXPECT_EQ(syntaxcheck(path, output), 0) << output;
}

}  // namespace
