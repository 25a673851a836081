// Test fixture for statement-style calls: the expression fixture's variables and
// built-ins, user SUBs, and capture of the generated files 12, 13, 18 and 19.
#pragma once
#include "tests/compiler/expr/call_test.h"
#include "compiler/main/main.h"

// The generated files of one statement, named for the test case.
inline std::vector<int32> statementfiles() { return {12, 13, 18, 19}; }
inline std::string statementprefix() {
  return std::string("procedures_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

class SubCalls : public Calls {
 public:
  void SetUp() override {
    Calls::SetUp();
    compiler.mainmodule.separgs.assign(MAXARGUMENTS + 1, std::vector<std::string>());
    compiler.mainmodule.separgslayout.assign(MAXARGUMENTS + 1, "");
    compiler.mainmodule.cleanupcalltext = "vxs_cleanup(vxs_tmp_base,";
    compiler.procedures = ProcedureState();
  }

  // A SUB of the program: parameters as type codes (ISPOINTER: by reference).
  int32 usersub(const char *name, std::vector<int32> params) {
    resetid();
    IdEntry &e = compiler.tables.currentrecord;
    e.lookupname = name;
    e.displayname = bas::lcase(name);
    e.routinekind = 2;
    e.runtimename = std::string("SUB_") + name;
    e.argcount = int16(params.size());
    for (size_t k = 0; k < params.size(); k++) e.argtypes[k] = params[k];
    registerid();
    return compiler.tables.currentrecordindex;
  }

  // Compiles one statement written in the test notation. Returns the layout as
  // the editor shows it; call receives file 12's text. "" and no call when the
  // statement is no call.
  std::string statement(const std::string &text, std::string &call, bool raw = false) {
    compiler.expr.operationorderlevel = 0;
    compiler.compileerrorflag = 0;
    compiler.line.statement.stringtempflag = 0;
    CapturedFiles files(statementfiles(), statementprefix());
    std::string layout;
    Statement s;
    s.settext(elements(text));
    preparecall(s);
    compiler.line.layout.clear();
    if (compilemachinecall(s)) {
      layout = shown(compiler.line.layout.text());
    } else {
      int32 r = subcallrecord(s);
      if (r) layout = shown(compilesubcall(r, s).text());
    }
    call = files.text(12, raw);
    temporaries = files.text(13, raw);
    declarations = files.text(18, raw);
    return layout;
  }
  // The statement's error message, "" when it compiles.
  std::string statementerror(const std::string &text) {
    std::string call;
    return compileerrorof([&] { statement(text, call); });
  }
  std::string temporaries, declarations;
};
