// ON ERROR GOTO, RESUME and RESTORE.
//
// ON ERROR GOTO label numbers its handler k and adds "if (error_goto_line==k)" to
// the error dispatch (the Errors fragment), which the runtime runs in a nested call of the main
// module. RESUME and RESUME NEXT return from that call (from a routine the handler
// called, the runtime ends it). RESUME label in the main
// module returns too, with error_resume_label set to a number of its own: the
// runtime then unwinds to the program thread's root and enters the main module
// once more, whose RUN-line dispatch (RunLine) jumps to the label. So a program
// that keeps failing and resuming at a label runs in bounded stack.
#include "compiler/statements/blocks/blocks_internal.h"

using namespace blocks;

void compileonerror(Statement &s) {
  for (const char *w : {"ON", "ERROR", "GOTO"}) addlayout(s, w);
  std::string label = s.casedword(4);
  if (label == "0") {
    statementline("error_goto_line=0;", BlockShape::none());
    addlayout(s, "0");
    return;
  }
  addlayout(s, labelreference(label, LABELSCOPE_MAIN, "Invalid label"));
  std::string k = integertext(++compiler.errorhandlercount);
  statementline("error_goto_line=" + k + ";", BlockShape::none());
  emitjumps(Fragment::Errors, "if (error_goto_line==" + k + "){error_handling=1; goto LABEL_" + label + ";}",
            {"LABEL_" + label}, "", BlockShape::balanced());
}

void compileresume(Statement &s) {
  addlayout(s, "RESUME");
  if (s.count > 2) compileerror("Too many parameters");
  std::string w = s.word(2);
  // In a SUB or FUNCTION that the handler called, the handler's call of the main
  // module is ended from the runtime.
  const char *leave = compiler.pass.currentsubname.empty() ? "return NULL;}" : "resume_from_routine();}";
  if (s.count == 1 || w == "0") {
    if (s.count == 2) addlayout(s, "0");
    statementjumps(std::string("if (!error_handling){error(20);}else{error_retry=1; vxevent=1; error_handling=0; "
                               "error_err=0; error_erl=0; ") +
                       leave,
                   {""}, BlockShape::balanced());
    return;
  }
  if (w == "NEXT") {
    addlayout(s, "NEXT");
    statementjumps(std::string("if (!error_handling){error(20);}else{error_handling=0; error_err=0; error_erl=0; ") +
                       leave,
                   {""}, BlockShape::balanced());
    return;
  }
  std::string label = s.casedword(2);
  addlayout(s, labelreference(label, LABELSCOPE_ROUTINE, "Invalid label passed to RESUME"));
  if (!compiler.pass.currentsubname.empty()) {
    statementjumps("if (!error_handling){error(20);}else{error_handling=0; error_err=0; error_erl=0; "
                   "goto LABEL_" +
                       label + ";}",
                   {"LABEL_" + label}, BlockShape::balanced());
    return;
  }
  std::string k = number(nextserial());
  statementjumps("if (!error_handling){error(20);}else{error_handling=0; error_err=0; error_erl=0; "
                 "error_resume_label=" +
                     k + "; return NULL;}",
                 {""}, BlockShape::balanced());
  emitjumps(Fragment::RunLine, "if (error_resume_label==" + k + "){error_resume_label=0;goto LABEL_" + label + ";}",
            {"LABEL_" + label}, "", BlockShape::balanced());
}

void compilerestore(Statement &s) {
  addlayout(s, "RESTORE");
  if (s.count == 1) {
    statementline("data_offset=0;", BlockShape::none());
    return;
  }
  if (s.count > 2) compileerror("Syntax error");
  std::string label = s.casedword(2);
  addlayout(s, labelreference(label, LABELSCOPE_ANY, "Invalid label"));
  statementline("data_offset=data_at_LABEL_" + label + ";", BlockShape::none());
}
