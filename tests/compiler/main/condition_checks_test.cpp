// Conditions' event checks: which go (a condition that cannot fail before a
// statement that reaches its own check) and which stay.
#include "main_test.h"

namespace {

const std::string check = "if(vxevent){evnt(4);if(r)goto S_3;}";

const std::string statementend = "if(!vxevent)break;evnt(3);}while(r);";

// The lines before a condition, its label, the condition, its check and the lines
// after it.
std::vector<std::string> program(const std::vector<std::string> &before, const std::string &condition,
                                 const std::vector<std::string> &after) {
  std::vector<std::string> lines = before;
  for (const std::string &l : {std::string("S_3:;"), condition, check}) lines.push_back(l);
  lines.insert(lines.end(), after.begin(), after.end());
  lines.push_back("}");
  return lines;
}

const std::vector<std::string> assignment = {"do{", "*__LONG_X=*__LONG_N;", "if(!vxevent)break;evnt(4);}while(r);"};

TEST(ConditionChecks, OnlyAConditionThatCannotFailBeforeACheckedStatementLosesIt) {
  const std::string quiet = "if ((-(((int64)(*_FUNC_F_LONG_N))<((int64)( 2 ))))){";
  struct {
    const char *what;
    std::string condition;
    std::vector<std::string> after;
    bool dropped;
    std::vector<std::string> before = {statementend};
  } cases[] = {
      {"a comparison", quiet, assignment, true},
      {"at a routine's start", quiet, assignment, true, {"if (new_error) goto exit_subfunc;"}},
      {"after the edge to the dispatcher",
       quiet,
       assignment,
       true,
       {"if (new_error) goto exit_subfunc;", "if (__builtin_expect(return_dispatch_entry,0)) goto RETURN_DISPATCH;"}},
      {"after a label", quiet, assignment, true, {"LABEL_10:;", "last_line=10;", "if(vxevent){evnt(2);r=0;}"}},
      {"after a SELECT's check", quiet, assignment, true, {"S_2:;", "if(vxevent){evnt(2);if(r)goto S_2;}"}},
      {"an ELSEIF after a branch", quiet, assignment, false, {"S_2:;", "goto ei_3_end;}"}},
      {"after an END IF", quiet, assignment, false, {statementend, "}"}},
      {"after a loop", quiet, assignment, false, {"}", "dl_exit_6:;"}},
      {"a DO WHILE", "while((-(((int64)(*__LONG_X))>((int64)( 0 ))))){", assignment, false},
      {"a CASE", "if (((*__LONG_X==( 1 )))){", assignment, true},
      {"a PRINT with its skip label",
       quiet,
       {"do{", "if (vxs_print_item(vxs_new_txt_len(\"a\",1))) goto skip1;", "vxs_print(nothingstring,1);",
        "skip1:", "vxs_cleanup(vxs_tmp_base,0);", "if(!vxevent)break;evnt(4);}while(r);"},
       true},
      {"a call in the condition", "if ((-(((int64)(FUNC_G(__LONG_X)))<((int64)( 2 ))))){", assignment, false},
      {"an integer division", "if ((-(((int64)(func_idiv( 1 ,*__LONG_Z)))==((int64)( 0 ))))){", assignment, false},
      {"a call after a blank", "if ((-(((int64)(FUNC_G (__LONG_X)))<((int64)( 2 ))))){", assignment, false},
      {"an array element", "if ((-(((int64)(((int32*)(__ARRAY_LONG_A[0]))[0]))<((int64)( 2 ))))){", assignment, false},
      {"a string comparison", "if ((-(vxs_equal(__STRING_A,vxs_new_txt_len(\"a\",1))))){", assignment, false},
      {"an assignment in the condition", "if ((pass1=*__LONG_X)){", assignment, false},
      {"the pending error", "if (new_error){", assignment, false},
      {"a GOTO after it", quiet, {"do{", "goto LABEL_10;", "if(!vxevent)break;evnt(4);}while(r);"}, false},
      {"an EXIT after it", quiet, {"do{", "goto exit_subfunc;", "if(!vxevent)break;evnt(4);}while(r);"}, false},
      {"a return after it", quiet, {"do{", "return;", "if(!vxevent)break;evnt(4);}while(r);"}, false},
      {"a loop after it",
       quiet,
       {"while((-(((int64)(FUNC_G(__LONG_X)))>((int64)( 0 ))))){", check, "do{", "*__LONG_X=0;",
        "if(!vxevent)break;evnt(5);}while(r);", "}"},
       false},
      {"a statement whose check a loop pass took", quiet, {"{*__LONG_X=0;", "}"}, false},
      {"a label after it", quiet, {"LABEL_10:;", "last_line=10;", "if(vxevent){evnt(5);r=0;}"}, false},
      {"a statement without its check", quiet, {"do{", "*__LONG_X=0;", "}while(r);"}, false},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<std::string> lines = program(k.before, k.condition, k.after), before = lines;
    EXPECT_EQ(dropconditionchecks(lines), k.dropped ? 1 : 0);
    if (k.dropped) before.erase(before.begin() + k.before.size() + 2);
    EXPECT_EQ(lines, before);
  }
  // A condition's check that the loop pass wrote its variables back around stays.
  std::vector<std::string> spilled = {statementend,
                                      "S_4:;",
                                      "if ((-(((int64)(vr___LONG_X))>((int64)( 0 ))))){",
                                      "if(vxevent){{VR_SPILL18 evnt(5);VR_RELOAD18}if(r)goto S_4;}",
                                      "do{",
                                      "vr___LONG_X=0;",
                                      "if(!vxevent)break;evnt(5);}while(r);",
                                      "}"};
  std::vector<std::string> same = spilled;
  EXPECT_EQ(dropconditionchecks(spilled), 0);
  EXPECT_EQ(spilled, same);
}

}  // namespace
