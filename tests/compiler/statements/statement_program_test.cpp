// Generated statements built into a program and run: a failing READ leaves later
// targets alone, a file number or ON selector past 32 bits never wraps, GOSUB
// returns through its dispatcher case, and RETURN to a label on an empty stack
// raises error 3 without touching the stack.
#include <cstdio>
#include "statements_test.h"
#include "tests/support/subprocess.h"

namespace {

// The generated lines of one statement; the files stay open for the next.
std::vector<std::string> compiled(const std::string &source) {
  compilesource(source);
  std::vector<std::string> lines = fragmentlines("main.txt");
  openfragment(Fragment::Main, compiler.mainmodule.tempfolder + "main.txt", COMPILERFILE_OUTPUT);
  openfragment(Fragment::Data, compiler.mainmodule.tempfolder + "maindata.txt", COMPILERFILE_APPEND);
  openfragment(Fragment::Return, compiler.mainmodule.tempfolder + "ret0.txt", COMPILERFILE_APPEND);
  return lines;
}

std::string block(const std::vector<std::string> &lines) {
  std::string text;
  for (const auto &l : lines) text += l + "\n";
  return text;
}

TEST(StatementProgram, MendedStatementsRun) {
  startstatements();
  declarevariables();
  declare("j", TYPEINTEGER, 0, 1, 0, "%");
  declare("k", TYPEINTEGER, 0, 1, 0, "%");
  // Report the values and the pending error, then clear it as an error handler would.
  const std::string report = "printf(\"%s %d %d %d err %d\\n\", ";
  std::string body;
  body += "*__INTEGER_I=9; *__INTEGER_J=9; *__INTEGER_K=9;\n";
  body += block(compiled("READ i%, j%, k%"));
  body += report + "\"read\", *__INTEGER_I, *__INTEGER_J, *__INTEGER_K, (int)new_error); new_error=0;\n";
  body += "*__INTEGER64_Q=4294967297LL;\n";
  body += block(compiled("PRINT #q&&, \"lost\""));
  body += report + "\"file\", tab_fileno, 0, 0, (int)new_error); new_error=0;\n";
  body += block(compiled("ON q&& GOTO 100"));
  body += report + "\"on\", 0, 0, 0, (int)new_error); new_error=0;\n";
  body += "*__INTEGER64_Q=-4294967295LL;\n";
  body += block(compiled("ON q&& GOTO 100"));
  body += report + "\"onneg\", 0, 0, 0, (int)new_error); new_error=0;\n";
  body += "*__INTEGER_I=0;\n";
  body += block(compiled("GOSUB 200"));
  body += report + "\"gosub\", *__INTEGER_I, next_return_point, 0, (int)new_error); new_error=0;\n";
  compilesource("RETURN 200");
  body += block(fragmentlines("main.txt"));
  body += report + "\"return\", next_return_point, 0, 0, (int)new_error); new_error=0;\n";
  body += "goto done;\nLABEL_100:;\nprintf(\"wrapped\\n\");\ngoto done;\n";
  body += "LABEL_200:;\n*__INTEGER_I=*__INTEGER_I+1;\nif (*__INTEGER_I>1) goto done;\n";
  body += "if (next_return_point){\nnext_return_point--;\nswitch(return_point[next_return_point]){\ncase 0:\n"
          "return NULL;\nbreak;\n" +
          block(fragmentlines("ret0.txt")) + "}\n}\nerror(3);\n";
  body += "done:;\n";

  std::string decls;
  for (const char *v : {"I", "J", "K"}) decls += std::string("int16 *__INTEGER_") + v + "=new int16(0);\n";
  decls += "int64 *__INTEGER64_Q=new int64(0);\n";
  std::string source = "#include \"runtime/runtime.h\"\n#include <cstdio>\n"
                       "static uint8 data_bytes[]=\"5,x,7\";\n"
                       "uint8 *data=data_bytes; ptrszint data_size=5, data_offset=0; int32 g_tmp_long;\n" +
                       decls + block(fragmentlines("maindata.txt")) +
                       "void *VXMAIN(void *) {\nvxs *tvxs; ptrszint tmp_long; int32 tmp_fileno;\n"
                       "uint32 vxs_tmp_base=vxs_tmp_list_nexti;\n(void)tvxs; (void)tmp_long; (void)tmp_fileno;\n" +
                       body + "std::fflush(stdout);\nclose_program=1;\nend();\n}\n";
  std::string log;
  std::string exe = program_build("statement_program", source, &log);
  ASSERT_FALSE(exe.empty()) << log << "\n" << source;
  program_run run = program_start(exe, {});
  EXPECT_EQ(run.out,
            "read 5 9 9 err 2\n"   // the malformed item stops the READ; j and k keep their values
            "file 0 0 0 err 52\n"  // never file 1
            "on 0 0 0 err 0\n"     // no position, not position 1
            "onneg 0 0 0 err 5\n"
            "gosub 1 0 0 err 0\n"    // once through the subroutine and back
            "return 0 0 0 err 3\n")  // the empty stack stays empty
      << run.err << "\n"
      << source;
}

}  // namespace
