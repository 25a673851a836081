// The C++ text of element references and function calls, with the temporaries they
// declare, compiles with g++ -fsyntax-only against the runtime's public headers.
#include "call_test.h"
#include "syntax_check.h"

namespace {

using CallSyntax = Calls;

// Builds one C++ source from everything the expression compiler emits for a list of calls and
// references, and lets g++ check its syntax and types. Globals and prototypes are collected first,
// then each expression is compiled while the captured files take the declarations of its
// temporaries. The parts are then put together in the order C++ needs, and syntaxcheck must return
// 0. The check proves only that the text compiles: nothing is run, and no value or exact wording
// is compared.
TEST_F(CallSyntax, CompilesAgainstTheRuntimeHeaders) {
  std::string globals = variabledeclarations();
  // Parameter codes that contain ISPOINTER are passed by reference, and subtracting it gives a
  // by-value parameter. LONGREF and LONGVAL therefore differ only in that flag, and their
  // prototypes below take int32* and int32.
  userfunction("INTREF", {TYPEINTEGER});
  int32 longref = userfunction("LONGREF", {TYPELONG});
  userfunction("LONGVAL", {TYPELONG - ISPOINTER});
  userfunction("ARR", {TYPELONG + ISARRAYREF});
  userfunction("RECREF", {ISUDTTYPE + ISPOINTER + 2});
  userfunction("STRREF", {TYPESTRING});
  // The table is addressed by identifier index, which is why LONGREF's index is kept. The entry
  // has to be set before the loop so that every longref call is compiled with it.
  compiler.tables.idcmemargs[longref][0] = '\x01';
  // variabledeclarations skips routines, so the prototypes are written by hand. Each must agree
  // with the type codes registered above: TYPEINTEGER becomes int16*, an array ptrszint*, a record
  // void* and a string vxs*. A new userfunction needs its line here too, or its calls will not
  // compile.
  globals += "int32 FUNC_INTREF(int16*); int32 FUNC_LONGREF(int32*); int32 FUNC_LONGVAL(int32);\n"
             "int32 FUNC_ARR(ptrszint*); int32 FUNC_RECREF(void*); int32 FUNC_STRREF(vxs*);\n";
  // The record is filled by hand because userfunction would put FUNC_ before the name and does not
  // set libraryroutine. The fields go between resetid, which starts a new record, and registerid,
  // which enters it. No prototype is added, since the generated source includes <cstdlib>.
  resetid();
  compiler.tables.currentrecord.lookupname = "GETENV";
  compiler.tables.currentrecord.routinekind = 1;
  compiler.tables.currentrecord.libraryroutine = 1;
  compiler.tables.currentrecord.runtimename = "(  char*  )getenv";
  compiler.tables.currentrecord.argcount = 1;
  compiler.tables.currentrecord.argtypes[0] = ISSTRING;
  compiler.tables.currentrecord.returntype = ISSTRING;
  registerid();

  // Spaces separate the elements, so a comma without spaces belongs to a literal: in "x",1 the 1
  // is the length of the string, while " , " separates arguments. Several routines appear with an
  // argument of the parameter's own type and with another one, such as intref ( i ) and intref (
  // ui ), to reach both the direct and the converted form.
  const char *exprs[] = {"timer",
                         "timer ( 1 )",
                         "input$ ( 5 )",
                         "input$ ( 5 , # 2 )",
                         "instr ( t , \"x\",1 )",
                         "instr ( 2 , t , t )",
                         "mid$ ( t , 2 )",
                         "left$ ( t , 2 )",
                         "asc ( t )",
                         "asc ( t , 2 )",
                         "getenv ( t )",
                         "intref ( i )",
                         "intref ( ( i ) )",
                         "intref ( ui )",
                         "longref ( s )",
                         "longref ( a ( 1 ) )",
                         "longref ( ( l ) )",
                         "longval ( d )",
                         "recref ( r )",
                         "longref ( r . n )",
                         "intref ( ua ( 1 ) . k )",
                         "strref ( t )",
                         "arr ( a ( ) )",
                         "abs ( s )",
                         "abs ( ui )",
                         "abs ( bt )",
                         "str$ ( f )",
                         "str$ ( q )",
                         "chr$ ( o )",
                         "sqr ( l )",
                         "sin ( d )",
                         "clng ( s )",
                         "clng ( f )",
                         "clng ( ul )",
                         "clng ( uq )",
                         "clng ( q )",
                         "cint ( ui )",
                         "cint ( l )",
                         "cint ( q )",
                         "cint ( d )",
                         "cint ( f )",
                         "csng ( l )",
                         "csng ( d )",
                         "csng ( f )",
                         "cdbl ( i )",
                         "cdbl ( f )",
                         "hex$ ( i )",
                         "hex$ ( i + 1 )",
                         "hex$ ( bt )",
                         "hex$ ( d )",
                         "oct$ ( q )",
                         "oct$ ( s )",
                         "exp ( i )",
                         "exp ( l )",
                         "int ( d )",
                         "fix ( s )",
                         "fix ( f )",
                         "_round ( d )",
                         "_round ( f )",
                         "_round ( o )",
                         "len ( t )",
                         "len ( t + t )",
                         "len ( r )",
                         "_offset ( l )",
                         "ubound ( a )",
                         "ubound ( m , 2 )",
                         "lbound ( c3 )",
                         "environ$ ( t )",
                         "environ$ ( 2 )",
                         "string$ ( 3 , t )",
                         "mksmbf$ ( s )",
                         "cvsmbf ( t )",
                         "mki$ ( s )",
                         "mkl$ ( 3.7E+0,3.7 )",
                         "_mk$ ( _unsigned _bit * 3 , l )",
                         "_mk$ ( _float , s )",
                         "cvi ( t )",
                         "_cv ( _bit * 7 , t )",
                         "_cv ( _unsigned long , t )",
                         "cvd ( t )",
                         "varptr ( cl )",
                         "varptr ( ct )",
                         "varptr ( cfs )",
                         "varptr ( cr . k )",
                         "varptr ( ca ( i ) )",
                         "varptr ( cfa ( i ) )",
                         "varptr ( csa ( 1 ) )",
                         "varptr ( cua ( 1 ) . k )",
                         "varseg ( cl )",
                         "varseg ( ca ( 1 ) )",
                         "varptr$ ( cui )",
                         "varptr$ ( ct )",
                         "varptr$ ( csa ( 1 ) )",
                         "varptr$ ( cr . k )",
                         "sadd ( ct )",
                         "a ( 1 ) + m ( i , 2 ) + c3 ( 1 , 2 , 3 )",
                         "r . p . y + ua ( 2 ) . k",
                         "fa ( 2 ) + t"};
  std::string body;
  // The files must be open before the first compile, because the declarations of temporaries are
  // written to them as a side effect of compiling.
  CapturedFiles files;
  for (const char *e : exprs) {
    int32 typ;
    std::string text;
    // The raw form keeps the number of each temporary. With all of them replaced by PASS, the text
    // would no longer match the declarations, and separate temporaries would share one name.
    std::string err = compileerrorof([&] { text = compile(e, typ, true); });
    ASSERT_EQ(err, "") << e;
    // A block of its own lets every expression reuse the name v, and auto accepts whatever type
    // the text has. The cast to void keeps v from counting as unused.
    body += "  { auto v = " + text + "; (void)v; }\n";
  }
  std::string path = std::string(ZELV_BUILD_DIR) + "/calls_syntax_check.cpp";
  std::ofstream out(path);
  // The order matters: the runtime header supplies types such as ptrszint and vxs that the globals
  // use, file 18 belongs at file scope, and file 13 holds statements that must stand in the
  // function ahead of the blocks using them. text() closes the captured files before reading, so
  // it may be called only after the last compile.
  out << "#include \"runtime/runtime.h\"\n#include <cmath>\n#include <cstdlib>\n"
      << globals << files.text(18, true) << "void generated_calls() {\n"
      << files.text(13, true) << body << "}\n";
  // Closing flushes the stream, so that the compiler reads the whole source.
  out.close();
  std::string output;
  EXPECT_EQ(syntaxcheck(path, output), 0) << output;
}

}  // namespace
