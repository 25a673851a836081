// Conditions' event checks: which go (a condition that cannot fail before a
// statement that reaches its own check) and which stay.
#include <regex>
#include "main_test.h"

namespace {

// The records the main pass makes of the event checks among the lines.
std::map<std::string, CheckRecord> checksof(const std::vector<std::string> &lines) {
  static const std::regex statement(R"(if\(!vxevent\)break;evnt\((\d+)\);\}while\(r\);)"),
      condition(R"(if\(vxevent\)\{evnt\((\d+)\);if\(r\)goto S_(\d+);\})"),
      label(R"(if\(vxevent\)\{evnt\((\d+)\);r=0;\})");
  std::map<std::string, CheckRecord> checks;
  std::smatch m;
  for (const std::string &l : lines) {
    if (std::regex_match(l, m, statement)) checks[l] = {CheckKind::Statement, std::stoi(m[1]), 0};
    else if (std::regex_match(l, m, condition)) checks[l] = {CheckKind::Condition, std::stoi(m[1]), std::stoi(m[2])};
    else if (std::regex_match(l, m, label)) checks[l] = {CheckKind::Label, std::stoi(m[1]), 0};
  }
  return checks;
}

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
    EXPECT_EQ(dropconditionchecks(lines, checksof(lines)), k.dropped ? 1 : 0);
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
  EXPECT_EQ(dropconditionchecks(spilled, checksof(spilled)), 0);
  EXPECT_EQ(spilled, same);
}

}  // namespace

namespace {

// A routine of one IF block whose condition cannot fail: its THEN and ELSE
// statements, and the lines between the block's end and the jump to the routine's
// end.
std::vector<std::string> tailroutine(const std::string &frame, const std::string &condition,
                                     const std::vector<std::string> &thenpart, const std::vector<std::string> &elsepart,
                                     const std::vector<std::string> &afterblock = {}) {
  std::vector<std::string> lines = {"int32 FUNC_F(int32*_FUNC_F_LONG_N){", frame,   "#include \"data1.txt\"",
                                    "if (new_error) goto exit_subfunc;",   "S_3:;", condition};
  lines.insert(lines.end(), thenpart.begin(), thenpart.end());
  lines.push_back("}else{");
  lines.insert(lines.end(), elsepart.begin(), elsepart.end());
  lines.push_back("}");
  lines.insert(lines.end(), afterblock.begin(), afterblock.end());
  for (const char *l : {"goto exit_subfunc;", "exit_subfunc:;", "return *_FUNC_F_LONG_F;", "}"}) lines.push_back(l);
  return lines;
}

std::vector<std::string> statement(const std::string &text) {
  return {"do{", text, "if(!vxevent)break;evnt(4);}while(r);"};
}
std::vector<std::string> checkedfirst(const std::string &text) { return {"if(vxevent){evnt(4);r=0;}", text}; }

}  // namespace

TEST(ConditionChecks, TheLastStatementOfAPathThatOnlyCallsRoutinesIsCheckedBeforeIt) {
  const std::string stack = "ZELV_STACK_FRAME_LOCALS;", quiet = "if ((-(((int64)(*_FUNC_F_LONG_N))<((int64)( 2 ))))){",
                    leaf = "*_FUNC_F_LONG_F=*_FUNC_F_LONG_N;",
                    recursion = "*_FUNC_F_LONG_F=((int64)(FUNC_F_byvalue(((int64)(*_FUNC_F_LONG_N))-((int64)( 1 )),"
                                "frame_twin_depth+1)))+((int64)(FUNC_F_byvalue(2,frame_twin_depth+1)));",
                    call = "SUB_G_byvalue(1,frame_twin_depth+1);";
  // FUNC_F (its frame as the case gives it), SUB_G, and their twins.
  auto recordsof = [&](const std::string &frame) {
    RoutineRecords r;
    r.routines = {routinerecord("int32", "FUNC_F", {{"int32", "_FUNC_F_LONG_N"}}, frame != stack),
                  routinerecord("void", "SUB_G", {{"int32", "_SUB_G_LONG_A"}}, false)};
    for (const char *twin : {"FUNC_F_byvalue", "SUB_G_byvalue"}) {
      r.routines.push_back(routinerecord("void", twin, {}, false));
      r.routines.back().twin = true;
    }
    return r;
  };
  struct {
    const char *what;
    std::string frame, condition, thenstatement, elsestatement;
    bool thenmoved, elsemoved;
    std::vector<std::string> afterblock = {};
  } cases[] = {
      {"a recursion in the ELSE", stack, quiet, leaf, recursion, false, true},
      {"a call in the THEN, passing over the ELSE", stack, quiet, call, leaf, true, false},
      {"a call in each", stack, quiet, call, recursion, true, true},
      {"a routine that takes its numbers by reference", stack, quiet, leaf,
       "*_FUNC_F_LONG_F=FUNC_F(_FUNC_F_LONG_N)+FUNC_F_byvalue(2,frame_twin_depth+1);", false, false},
      {"a runtime call that can fail", stack, quiet, leaf,
       "*_FUNC_F_LONG_F=func_idiv(FUNC_F_byvalue(2,frame_twin_depth+1),3);", false, false},
      {"a name that is no routine", stack, quiet, leaf, "*_FUNC_F_LONG_F=FUNC_H(_FUNC_F_LONG_N);", false, false},
      {"an array element", stack, quiet, leaf, "*_FUNC_F_LONG_F=FUNC_F_byvalue(2,0)+a[1];", false, false},
      {"a second store", stack, quiet, leaf, "*_FUNC_F_LONG_F=*_FUNC_F_LONG_N=FUNC_F_byvalue(2,0);", false, false},
      {"a string", stack, quiet, leaf, "SUB_G_byvalue(vxs_len(\"x\"),0);", false, false},
      {"a frame that counts", "ZELV_STATEMENT_LOCALS;", quiet, call, recursion, false, false},
      {"a condition that can fail", stack, "if ((-(func_idiv(*_FUNC_F_LONG_N,2)<2))){", call, recursion, false, false},
      {"a statement after the block", stack, quiet, call, recursion, false, false, statement(call)},
      {"a label after the block", stack, quiet, call, recursion, false, false, {"LABEL_5:;"}},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<std::string> lines =
        tailroutine(k.frame, k.condition, statement(k.thenstatement), statement(k.elsestatement), k.afterblock);
    std::vector<std::string> expected =
        tailroutine(k.frame, k.condition, k.thenmoved ? checkedfirst(k.thenstatement) : statement(k.thenstatement),
                    k.elsemoved ? checkedfirst(k.elsestatement) : statement(k.elsestatement), k.afterblock);
    EXPECT_EQ(movetailchecks(lines, recordsof(k.frame), checksof(lines)), int32(k.thenmoved) + int32(k.elsemoved));
    EXPECT_EQ(lines, expected);
  }
  // The main module's statements keep their checks after them, and so does a
  // statement inside a loop of the routine.
  std::vector<std::string> main = {"S_0:;", "do{", "SUB_G_byvalue(1,0);", "if(!vxevent)break;evnt(1);}while(r);",
                                   "goto exit_subfunc;"};
  std::vector<std::string> before = main;
  EXPECT_EQ(movetailchecks(main, recordsof(stack), checksof(main)), 0);
  EXPECT_EQ(main, before);
  std::vector<std::string> loop = tailroutine(stack, quiet, statement(call), statement(recursion));
  loop.insert(loop.begin() + 4, "while(1){");
  loop.insert(loop.end() - 4, "}");
  before = loop;
  EXPECT_EQ(movetailchecks(loop, recordsof(stack), checksof(loop)), 0);
  EXPECT_EQ(loop, before);
}
