// Statement-style calls and CALL: the call text, the reformatted line, the
// recognition of assignments, FIELD records' GET and PUT, and their errors.
#include "proc_test.h"

namespace {

struct StatementCase {
  std::string statement, call, layout;
};

class SubCallForms : public SubCalls {
 public:
  void SetUp() override {
    SubCalls::SetUp();
    usersub("S2", {TYPELONG, TYPELONG});
    usersub("NOARGS", {});
    usersub("STR1", {TYPESTRING});
    usersub("TAKEARR", {TYPEINTEGER + ISARRAYREF});
    usersub("TAKEARR2", {TYPEINTEGER + ISARRAYREF});
    usersub("NUM1", {TYPELONG});
  }
  void expectcalls(const std::vector<StatementCase> &cases) {
    for (const auto &k : cases) {
      std::string call, layout;
      std::string err = compileerrorof([&] { layout = statement(k.statement, call); });
      EXPECT_EQ(err, "") << k.statement;
      EXPECT_EQ(call, k.call) << k.statement;
      EXPECT_EQ(layout, k.layout) << k.statement;
    }
  }
};

// How a user SUB receives its arguments, by reference or as a temporary (brackets,
// expressions, a value of another type, a bracketed string), is shown by the program
// procedures/by_reference; here are their layouts, and the calls that built-in
// statements make, with the arguments the runtime must receive.
TEST_F(SubCallForms, CallTextAndLayout) {
  const std::pair<const char *, const char *> layouts[] = {
      {"s2 l , ( l )", "s2 L, (L)"},  {"call s2 ( 1 , 2 )", "CALL s2(1, 2)"},
      {"call noargs", "CALL noargs"}, {"noargs", "noargs"},
      {"s2 ul , s", "s2 UL, S"},      {"s2 ( 2 ) , 5", "s2 (2), 5"},
      {"str1 t", "str1 T"},           {"str1 ( t )", "str1 (T)"},
  };
  for (const auto &c : layouts) {
    std::string call;
    std::string layout;
    EXPECT_EQ(compileerrorof([&] { layout = statement(c.first, call); }), "") << c.first;
    EXPECT_NE(call, "") << c.first;
    EXPECT_EQ(layout, c.second) << c.first;
    // A string argument's temporaries are freed after the call.
    if (std::string(c.first).compare(0, 4, "str1") == 0) {
      EXPECT_EQ(call.substr(call.find(";\n")), ";\nvxs_cleanup(vxs_tmp_base,0);\n") << c.first;
    }
  }
  expectcalls({
      {"cls", "sub_cls(NULL,NULL,0);\n", "CLS"},
      {"cls , 2", "sub_cls(NULL, 2 ,2);\n", "CLS , 2"},
      {"locate 1 , 2", "vxg_sub_locate( 1 , 2 ,NULL,NULL,NULL,3);\n", "LOCATE 1, 2"},
      {"line ( 1 , 2 ) - ( 3 , 4 ) , 5 , b", "sub_line( 1 , 2 , 3 , 4 , 5 , 1 ,NULL,9);\n", "LINE (1, 2)-(3, 4), 5, B"},
      {"paint ( 1 , 2 ) , \"ab\"", "sub_paint( 1 , 2 ,(vxs*)vxs_new_txt(\"ab\"),NULL,NULL,2);\n",
       "PAINT (1, 2), \"ab\""},
      {"paint step ( 1 , 2 ) , 3", "sub_paint( 1 , 2 ,(uint32) 3 ,NULL,NULL,3);\n", "PAINT STEP(1, 2), 3"},
      // Without a colour the call must still pick the colour form.
      {"paint ( 1 , 2 ) , , 4", "sub_paint( 1 , 2 ,(uint32)0, 4 ,NULL,4);\n", "PAINT (1, 2), , 4"},
      {"timer on", "sub_timer(NULL, 1 ,0);\n", "TIMER ON"},
      {"timer ( 1 ) off", "sub_timer( 1 , 2 ,1);\n", "TIMER(1) OFF"},
      // A FIELD record without a variable, a variable with its mask bit taken off,
      // and a variable-length string read and written whole.
      {"get # 1 , 5", "field_get( 1 , 5 ,1);\n", "GET #1, 5"},
      {"get # 1 , , t", "sub_get2( 1 ,NULL,__STRING_T,0);\nvxs_cleanup(vxs_tmp_base,0);\n", "GET #1, , T"},
  });
  std::string call;
  statement("get # 1 , 5 , l", call);
  EXPECT_EQ(call.compare(0, 15, "sub_get( 1 , 5 "), 0) << call;
  EXPECT_EQ(call.substr(call.size() - 5), ",1);\n") << call;
  statement("put # 1 , , t", call);
  EXPECT_EQ(call.compare(0, 21, "sub_put2( 1 ,NULL,byt"), 0) << call;
}

TEST_F(SubCallForms, AssignmentsToNamesOfSubsAreNoCalls) {
  for (const char *s :
       {"s2 = 5", "s2 ( 2 ) = 5", "s2 ( a ( 1 ) ) = 5", "s2 ( 2 ) , ( 3 ) = 4", "nosuchsub 1", "cls$"}) {
    std::string call;
    EXPECT_EQ(compileerrorof([&] { EXPECT_EQ(statement(s, call), "") << s; }), "") << s;
    EXPECT_EQ(call, "") << s;
  }
}

TEST_F(SubCallForms, Errors) {
  const std::pair<const char *, const char *> cases[] = {
      {"call", "Expected CALL sub-name [(...)]"},
      {"call nosuchsub", "Expected CALL sub-name [(...)]"},
      {"call nosuchsub ( 1 )", "Expected CALL sub-name [(...)]"},
      {"call s2 ( )", "Expected CALL sub-name (...)"},
      {"call s2 1 , 2", "Expected CALL sub-name (...)"},
      {"call absolute ( , l )", "Expected expression before , or )"},
      {"call interrupt ( 33 , l )", "Expected CALL INTERRUPT (interrupt-no, inregs, outregs)"},
      {"interruptx 33 , l , l , l", "Expected CALL INTERRUPT (interrupt-no, inregs, outregs)"},
      {"tron", "Command not implemented"},
      {"noargs 1", "SUB does not require any arguments"},
      {"cls 1 , 2 , 3", "Syntax error"},
      {"num1 \"x\"", "Number required for sub"},
      {"s2 1 , \"x\"", "2nd sub argument requires a number"},
      {"str1 5", "String required for sub"},
      {"takearr m ( 1 , 2 )", "Expected arrayname()"},
      {"takearr a ( )", "Incorrect array type passed to sub"},
      {"get # 1 , , 5", "Expected variable name/array element"},
  };
  for (auto &k : cases) EXPECT_EQ(statementerror(k.first), k.second) << k.first;
}

// The emulated machine's calls: the argument offsets of CALL ABSOLUTE (a value
// through a conventional-memory temporary) and the register records of INTERRUPT.
TEST_F(SubCallForms, MachineCalls) {
  const std::string conv = "(uint16)(((uint8*)&(*PASS=";
  expectcalls({
      {"call absolute ( l )", "call_absolute(0,*__LONG_L);\n", "CALL ABSOLUTE(L)"},
      // A variable passes its own offset; a value that of its temporary.
      {"call absolute ( l , 5 , s , l + 1 )",
       "call_absolute_offsets[0]=[CONVENTIONAL_MEMORY_REQUIRED];\ncall_absolute_offsets[1]=" + conv +
           " 5 ))-((uint8*)dblock));\ncall_absolute_offsets[2]=[CONVENTIONAL_MEMORY_REQUIRED];\n"
           "call_absolute(3,((int64)(*__LONG_L))+ 1 );\n",
       "CALL ABSOLUTE(L, 5, S, L + 1)"},
      {"call interrupt ( 51 , l , s )",
       "call_interrupt( 51 "
       ",byte_element((uint64)__LONG_L,4,byte_element_2),byte_element((uint64)__SINGLE_S,4,byte_element_3));\n",
       "CALL interrupt(51, L, S)"},
      // Without CALL the layout keeps the short form.
      {"interruptx 51 , l , l",
       "call_interruptx( 51 "
       ",byte_element((uint64)__LONG_L,4,byte_element_4),byte_element((uint64)__LONG_L,4,byte_element_5));\n",
       "interruptx 51, L, L"},
  });
  // Each value's temporary is declared once and taken on first use only.
  std::string calltext;
  statement("call absolute ( 5 , l )", calltext);
  EXPECT_EQ(declarations, "int64 *PASS=NULL;\n");
  EXPECT_EQ(temporaries, "if(PASS==NULL){\ncmem_sp=(cmem_sp-(8))&-8;\nPASS=(int64*)(dblock+cmem_sp);\nif "
                         "(cmem_sp<vxs_cmem_sp) error(257);\n}\n");
}

// An array parameter learns its dimension count from the first call; another count
// later is refused.
TEST_F(SubCallForms, ArrayParameterLearnsItsDimensionCount) {
  int32 sub = id("TAKEARR2");
  std::string call;
  EXPECT_EQ(compileerrorof([&] { statement("takearr2 m ( )", call); }), "");
  EXPECT_EQ(call, "SUB_TAKEARR2(__ARRAY_M);\n");
  EXPECT_EQ(compiler.tables.idtable[sub].nelereq[0], 2);
  EXPECT_EQ(statementerror("takearr2 ca ( )"),
            "Passing arrays with a differing number of elements to a SUB/FUNCTION is not supported (yet)");
}

// A variable given to a parameter that must live in conventional memory is marked
// once and asks for one further pass.
TEST_F(SubCallForms, ConventionalMemoryParameterMarksTheVariable) {
  int32 sub = id("NUM1");
  compiler.tables.idcmemargs[sub] = std::string(1, '\x01');
  int32 l = id("L");
  compiler.tables.recompile = 0;
  std::string call;
  statement("num1 l", call);
  EXPECT_EQ(compiler.tables.idneedscmem[l], 1);
  EXPECT_EQ(compiler.tables.recompile, 1);
  compiler.tables.recompile = 0;
  statement("num1 l", call);
  EXPECT_EQ(compiler.tables.recompile, 0);
  statement("num1 ( 5 )", call);
  EXPECT_EQ(call, "SUB_NUM1(&(*PASS= 5 ));\n");
  EXPECT_NE(declarations.find("int32 *PASS=NULL;"), std::string::npos) << declarations;
}

}  // namespace
