// The C++ text of a table of expressions compiles with g++ -fsyntax-only against the
// runtime's public headers.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include "expr_test.h"
#include "syntax_check.h"

namespace {

// Runs each expression through fixoperationorder and evaluatetotyp, gathers the resulting C++
// texts in one generated source file, and has the compiler check its syntax. Nothing is linked or
// run, so the declared pointers need no storage behind them; only names and types have to fit.
TEST(GeneratedCode, CompilesAgainstTheRuntimeHeaders) {
  startexpr();
  const struct {
    const char *name;
    int32 type;
    const char *ctype;
  } vars[] = {{"A", TYPEINTEGER, "int16"},
              {"B", TYPEINTEGER, "int16"},
              {"L", TYPELONG, "int32"},
              {"S", TYPESINGLE, "float"},
              {"D", TYPEDOUBLE, "double"},
              {"F", TYPEFLOAT, "long double"},
              {"T", TYPESTRING, "vxs"},
              {"U", TYPEUINTEGER64, "uint64"},
              {"Q", TYPEINTEGER64, "int64"},
              {"O", compiler.typeoffset, "ptrszint"},
              {"UO", compiler.typeuoffset, "uptrszint"},
              {"BY", TYPEUBYTE, "uint8"}};
  std::string decls;
  for (auto &v : vars) {
    // The id and the type with ISVARREF are what referencevalue needs to give the variable's name
    // in generated code. Declaring that name as a pointer to ctype lets the generated texts use
    // it, so ctype has to match the type in the same row.
    int32 id = declare(v.name, v.type), typ = v.type + ISVARREF;
    decls += std::string(v.ctype) + " *" + referencevalue(std::to_string(id), typ, 1) + ";\n";
  }
  // Arrays are registered with variable type 0 and the element type in the next argument. They
  // cover numbers, strings, fixed strings of 10 bytes and bit elements. A new array also needs its
  // __ARRAY_ name in the declarations written below.
  declare("ARR", 0, TYPELONG, 1);
  declare("SA", 0, TYPESTRING, 1);
  declare("FA", 0, TYPESTRING + ISFIXEDLENGTH, 1, 10);
  declare("BA", 0, TYPEBIT + 2, 1);
  declare("UBA", 0, TYPEUBIT + 4, 1);

  // The second value is the target type handed to evaluatetotyp, so one expression can appear with
  // several: l is asked for as ISFLOAT + 64 and as -4. Operands are mixed on purpose in width,
  // sign and kind, because the conversions between them decide whether the generated text
  // compiles. String literals carry their length, as in "x",1.
  const std::pair<const char *, int32> exprs[] = {{"a + b * l", 64},
                                                  {"a \\ b", 64},
                                                  {"a MOD b", 64},
                                                  {"s / a", ISFLOAT + 32},
                                                  {"a / b", ISFLOAT + 256},
                                                  {"s < d", 32},
                                                  {"s >= f", 32},
                                                  {"t + t", ISSTRING},
                                                  {"t = \"x\",1", 32},
                                                  {"NOT s", 64},
                                                  {"- a", 64},
                                                  {"- s", ISFLOAT + 32},
                                                  {"a ^ b", ISFLOAT + 32},
                                                  {"a IMP b EQV a", 64},
                                                  {"a AND b AND s OR l OR a", 64},
                                                  {"a AND u AND l", ISUNSIGNED + 64},
                                                  {"a EQV b EQV s IMP l IMP a", 64},
                                                  {"( a AND b AND l ) < ( a OR b OR s ) < 1 AND a AND b", 64},
                                                  {"o + l", compiler.typeoffset - ISPOINTER},
                                                  {"o / a", compiler.typeoffset - ISPOINTER},
                                                  {"uo - 1", compiler.typeuoffset - ISPOINTER},
                                                  {"u > q", 32},
                                                  {"q - 1", 64},
                                                  {"u \\ u", ISUNSIGNED + 64},
                                                  {"u MOD 3", 64},
                                                  {"arr ( a + 1 ) * 2", 64},
                                                  {"( s + 1 ) * 2", ISFLOAT + 32},
                                                  {"3000000000~&& + u", ISUNSIGNED + 64},
                                                  {"1.5D+0,1.5 * d", ISFLOAT + 64},
                                                  {"l AND 255", 64},
                                                  {"s \\ s", 64},
                                                  {"by XOR 255", 64},
                                                  {"NOT ( a = b )", 64},
                                                  {"a < b < s", 32},
                                                  {"( s < d < a ) < ( a = b <> l ) = u", 32},
                                                  {"a < b < s AND l >= s > d", 64},
                                                  {"t < t < a < b", ISFLOAT + 32},
                                                  {"sa ( 1 ) + t", ISSTRING},
                                                  {"2 ^ - s", ISFLOAT + 32},
                                                  {"s", 16},
                                                  {"d", 16},
                                                  {"f", 32},
                                                  {"l", ISFLOAT + 64},
                                                  {"t", ISSTRING},
                                                  {"l", -4},
                                                  {"arr ( )", -4},
                                                  {"t", -4},
                                                  {"arr ( 3 )", -2},
                                                  {"sa ( 2 )", -5},
                                                  {"fa ( 2 ) + t", ISSTRING},
                                                  {"ba ( 1 ) + 1", 64},
                                                  {"uba ( a ) * 2", 64},
                                                  {"fa ( 1 )", -4}};

  std::string path = std::string(ZELV_BUILD_DIR) + "/expr_syntax_check.cpp";
  std::ofstream out(path);
  out << "#include \"runtime/runtime.h\"\n";
  out << decls;
  // These names follow the pattern declare gives to runtimename, __ARRAY_ plus the name in upper
  // case.
  out << "ptrszint *__ARRAY_ARR, *__ARRAY_SA, *__ARRAY_FA, *__ARRAY_BA, *__ARRAY_UBA;\n";
  std::string body;
  for (auto &e : exprs) {
    compiler.expr.operationorderlevel = 0;
    LayoutBuilder layout;
    Elements list = fixoperationorder(elementvector(e.first), layout);
    std::string text = evaluatetotyp(list, e.second);
    std::string slot = "byte_element_";
    // Generated text may use numbered byte_element_ variables that nothing else in the file
    // declares. The loop takes the prefix and the digits after it as the name and writes a
    // declaration straight to the file, while the expressions wait in body, so the declarations
    // come before their use.
    for (size_t p = text.find(slot); p != std::string::npos; p = text.find(slot, p + 1)) {
      size_t q = p + slot.size();
      while (q < text.size() && isdigit((unsigned char)text[q])) q++;
      out << "byte_element_struct *" << text.substr(p, q - p) << ";\n";
    }
    // auto accepts whatever type the expression has, and the block of its own lets v be declared
    // again for the next one. The cast to void marks v as used.
    body += "  { auto v = " + text + "; (void)v; }\n";
  }
  out << "void generated_expressions() {\n" << body << "}\n";
  // Closing flushes the buffered text; without it the check could read an incomplete file.
  out.close();
  std::string output;
  int status = syntaxcheck(path, output);
  // The output of the check is attached to the failure, since a status alone would not tell which
  // expression was refused.
  EXPECT_EQ(status, 0) << output;
}

}  // namespace
