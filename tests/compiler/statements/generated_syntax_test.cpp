// The C++ text of a table of statements, placed in a main module's function with
// its labels and return dispatcher, compiles with g++ -fsyntax-only against the
// runtime's public headers.
#include <cstdio>
#include "statements_test.h"

namespace {

// All statements are compiled into the same fragment files, and g++ sees their joined text once,
// so one bad line fails the whole batch. Nothing is linked or run: only syntax and types are
// checked.
TEST(GeneratedStatements, CompileAgainstTheRuntimeHeaders) {
  startstatements();
  const struct {
    const char *name, *suffix;
    int32 type;
    const char *ctype;
  } vars[] = {{"a", "$", TYPESTRING, "vxs"},          {"f", "$", TYPESTRING, "vxs"},
              {"x", "!", TYPESINGLE, "float"},        {"d", "#", TYPEDOUBLE, "double"},
              {"fl", "##", TYPEFLOAT, "long double"}, {"i", "%", TYPEINTEGER, "int16"},
              {"l", "&", TYPELONG, "int32"},          {"ul", "~&", TYPEULONG, "uint32"},
              {"q", "&&", TYPEINTEGER64, "int64"},    {"uq", "~&&", TYPEUINTEGER64, "uint64"}};
  std::string decls;
  for (auto &v : vars) {
    // The declared name comes from referencevalue, so it agrees with the name the compiled
    // statements use for the same variable.
    int32 id = declare(v.name, v.type, 0, 1, 0, v.suffix), typ = v.type + ISVARREF;
    decls += std::string(v.ctype) + " *" + referencevalue(std::to_string(id), typ, 1) + ";\n";
  }
  // These statements may name only the variables declared above and the labels 100 and 200;
  // another label needs its own LABEL_ line in the function built below.
  const char *source[] = {"PRINT",
                          "LPRINT",
                          "PRINT a$; f$,",
                          "LPRINT a$, f$",
                          "PRINT , ;",
                          "PRINT #1,",
                          "PRINT #1, a$; f$",
                          "PRINT #l&, , a$,",
                          "PRINT USING f$; x!; d#; fl##; i%; q&&; uq~&&; ul~&; a$",
                          "LPRINT USING f$; a$;",
                          "PRINT #1, USING f$; x!,",
                          "PRINT a$; USING f$; l&",
                          "WRITE",
                          "WRITE a$, f$",
                          "WRITE #1,",
                          "WRITE #1, a$, f$,",
                          "READ a$, f$",
                          "READ q&&, uq~&&",
                          "READ d#, x!, i%, l&, fl##",
                          "GOSUB 100",
                          "GOSUB 200",
                          "ON x! GOSUB 100, 200",
                          "ON i% GOTO , 200",
                          "ON q&& GOTO 100,,200",
                          "ON d# GOSUB 100",
                          "PRINT 5; -x!, TAB(10); SPC(3); q&&",
                          "LPRINT TAB(5); d#",
                          "PRINT #1, x!; TAB(4); uq~&&",
                          "PRINT USING f$; TAB(3); x!; SPC(2)",
                          "PRINT #1, USING f$; SPC(2); a$",
                          "WRITE a$, 5, x!",
                          "WRITE #1, i%, a$"};
  for (const char *s : source) {
    SCOPED_TRACE(s);
    EXPECT_EQ(compileerrorof([&] { compilesource(s); }), "");
  }
  // A plain RETURN would jump to RETURN_DISPATCH, which the function below does not define; RETURN
  // with a label jumps straight to that label.
  compilesource("RETURN 200");

  std::string path = test_temp_path("statements_syntax_check.cpp");
  FILE *out = fopen(path.c_str(), "w");
  ASSERT_NE(out, nullptr);
  // The globals, the variables and the maindata.txt lines stand at file scope, ahead of the
  // function whose lines name them.
  std::string text = "#include \"runtime/runtime.h\"\n"
                     "uint8 *data; ptrszint data_size, data_offset; int32 g_tmp_long;\n" +
                     decls;
  for (auto &l : fragmentlines("maindata.txt")) text += l + "\n";
  text += "void *generated_main(void *) {\n"
          "vxs *tvxs; ptrszint tmp_long; int32 tmp_fileno;\n"
          "uint32 vxs_tmp_base=vxs_tmp_list_nexti;\n";
  for (auto &l : fragmentlines("main.txt")) text += l + "\n";
  text += "LABEL_100:;\nLABEL_200:;\n"
          "if (next_return_point){\nnext_return_point--;\nswitch(return_point[next_return_point]){\n"
          "case 0:\nreturn NULL;\nbreak;\n";
  // ret0.txt holds bare case lines such as "case 1:", so they belong inside the switch, and in the
  // same function as the RETURN_n labels they jump to.
  for (auto &l : fragmentlines("ret0.txt")) text += l + "\n";
  text += "}\n}\nerror(3);\nreturn NULL;\n}\n";
  fputs(text.c_str(), out);
  fclose(out);

  // g++ reports on stderr, which popen does not read, hence 2>&1. A missing return value counts as
  // an error; other warnings are printed but leave the exit status at 0.
  std::string cmd = "g++ -std=c++17 -fsyntax-only -Wall -Werror=return-type -I'" + std::string(ZELV_SOURCE_DIR) +
                    "' '" + path + "' 2>&1";
  FILE *pipe = popen(cmd.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buf[512];
  while (fgets(buf, sizeof buf, pipe)) output += buf;
  // The pipe has been read to its end by now, so g++ is not cut off while writing.
  EXPECT_EQ(pclose(pipe), 0) << output << "\n" << text;
}

}  // namespace
