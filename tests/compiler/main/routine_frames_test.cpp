// Routine frames: which routines lose the pool's save and restore and the edge to
// their GOSUB dispatcher, and which keep them.
#include "main_test.h"

namespace {

const std::string save1 = "uint8 *tmp_mem_static_pointer=mem_static_pointer;", save2 = "uint32 tmp_cmem_sp=cmem_sp;",
                  restore1 = "if ((tmp_mem_static_pointer>=mem_static)&&(tmp_mem_static_pointer<=mem_static_limit)) "
                             "mem_static_pointer=tmp_mem_static_pointer; else mem_static_pointer=mem_static;",
                  restore2 = "cmem_sp=tmp_cmem_sp;",
                  entry = "if (__builtin_expect(return_dispatch_entry,0)) goto RETURN_DISPATCH;",
                  counted = "ZELV_STATEMENT_LOCALS;", stacked = "ZELV_STACK_FRAME_LOCALS;";

// A FUNCTION of one statement (and its data1.txt and free1.txt) after the main module.
std::vector<std::string> routine(const std::string &statement) {
  return {"S_0:;",
          "sub_end();",
          "return NULL;",
          "}",
          "int32 FUNC_F(int32*_FUNC_F_LONG_N){",
          counted,
          save1,
          save2,
          "#include \"data1.txt\"",
          "if (new_error) goto exit_subfunc;",
          entry,
          "do{",
          statement,
          "if(!vxevent)break;evnt(3);}while(r);",
          "goto exit_subfunc;",
          "#include \"ret1.txt\"",
          "exit_subfunc:;",
          "#include \"free1.txt\"",
          restore1,
          restore2,
          "return *_FUNC_F_LONG_F;",
          "}"};
}

TEST(RoutineFrames, OnlyWhatChangesNoResultGoes) {
  RoutineRecords records;
  records.routines = {routinerecord("int32", "FUNC_F", {{"int32", "_FUNC_F_LONG_N"}}), routinerecord("void", "SUB_G")};
  struct {
    const char *what, *statement, *data, *free;
    bool pool, dispatch;  // kept
    bool gosub = false;   // the routine's record says a RETURN jumps to its dispatcher
  } cases[] = {
      {"recursion and arithmetic", "*_FUNC_F_LONG_F=FUNC_F(&(pass1=*_FUNC_F_LONG_N-1))+func_mod32(*_FUNC_F_LONG_N,3);",
       "int32 _FUNC_F_LONG_F_value=0;\nint32 *_FUNC_F_LONG_F=&_FUNC_F_LONG_F_value;", "", false, false},
      {"a call of another routine", "SUB_G();", "", "", false, false},
      {"a variable from the pool", "*_FUNC_F_LONG_F=1;",
       "int32 *_FUNC_F_LONG_X=NULL;\nif(_FUNC_F_LONG_X==NULL){\n_FUNC_F_LONG_X=(int32*)mem_static_malloc(4);\n}", "",
       true, false},
      {"a variable in conventional memory", "*_FUNC_F_LONG_F=1;", "cmem_sp-=4;", "", true, false},
      {"a cleanup of conventional memory", "*_FUNC_F_LONG_F=1;", "", "if(p) cmem_sp+=4;", true, false},
      {"a runtime call", "sub_get(1,0,byte_element((uint64)_FUNC_F_LONG_N,4,byte_element_1),1);", "", "", true, false},
      {"a string statement", "vxs_print(vxs_new_txt(\"x\"),1);", "", "", true, false},
      {"a call of a name that is no routine", "SUB_H();", "", "", true, false},
      {"a RETURN", "return_site=1;goto RETURN_DISPATCH;", "", "", false, true, true},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<std::string> main = routine(k.statement);
    std::map<std::string, std::vector<std::string>> included = {
        {"data1.txt", {}}, {"free1.txt", {}}, {"ret1.txt", {"RETURN_DISPATCH:;", "error(3);"}}};
    for (const char *t : {k.data, k.free}) {
      std::vector<std::string> &lines = included[t == k.data ? "data1.txt" : "free1.txt"];
      std::string s = t;
      for (size_t at = 0; !s.empty() && at <= s.size();) {
        size_t end = s.find('\n', at);
        if (end == std::string::npos) end = s.size();
        lines.push_back(s.substr(at, end - at));
        at = end + 1;
      }
    }
    std::vector<std::string> before = main;
    RoutineRecords r = records;
    r.routines[0].gosub = k.gosub;
    int32 changed = trimframes(main, r, included);
    EXPECT_EQ(r.routines[0].pool, k.pool);
    auto has = [&](const std::string &l) { return std::find(main.begin(), main.end(), l) != main.end(); };
    for (const std::string &l : {save1, save2, restore1, restore2}) EXPECT_EQ(has(l), k.pool) << l;
    EXPECT_EQ(has(entry), k.dispatch);
    // The frame is counted where it takes from the pool, else bounded by its stack.
    EXPECT_EQ(has(counted), k.pool);
    EXPECT_EQ(has(stacked), !k.pool);
    EXPECT_EQ(changed, k.pool && k.dispatch ? 0 : 1);
    // Everything else stays, in its order.
    std::vector<std::string> rest;
    for (const std::string &l : before)
      if (has(l)) rest.push_back(l);
      else if (l == counted && has(stacked)) rest.push_back(stacked);
    EXPECT_EQ(rest, main);
    EXPECT_EQ(main.size(), before.size() - (k.pool ? 0 : 4) - (k.dispatch ? 0 : 1));
  }
  // A file the routine includes that could not be read keeps the whole frame.
  std::vector<std::string> main = routine("SUB_G();");
  EXPECT_EQ(trimframes(main, records, {{"data1.txt", {}}, {"ret1.txt", {}}}), 0);
  EXPECT_EQ(main, routine("SUB_G();"));
}

}  // namespace

// The records the main pass makes of its routines: what the passes after it read.
TEST_F(MainPassTest, EachRoutineIsRecordedAsEmitted) {
  write_file("libz.a", "");
  ASSERT_EQ(compile("DECLARE LIBRARY \"z\"\n"
                    "FUNCTION labs& (BYVAL n AS LONG)\n"
                    "END DECLARE\n"
                    "SUB A (x AS LONG, s AS STRING, t() AS INTEGER) STATIC\n"
                    "GOSUB here\n"
                    "EXIT SUB\n"
                    "here: RETURN\n"
                    "END SUB\n"
                    "FUNCTION B# (d AS DOUBLE)\n"
                    "B# = d * 2\n"
                    "END FUNCTION\n"
                    "SUB C\n"
                    "END SUB\n"),
            "");
  flushkeptfiles();
  std::vector<std::string> main = generated("main.txt"), prototypes = generated("regsf.txt");
  const std::vector<RoutineRecord> &r = compiler.routines.routines;
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(compiler.routines.libraryroutines, std::vector<std::string>{"labs"});
  const char *names[] = {"SUB_A", "FUNC_B", "SUB_C"};
  for (size_t k = 0; k < r.size(); k++) {
    SCOPED_TRACE(names[k]);
    EXPECT_EQ(r[k].name, names[k]);
    EXPECT_EQ(r[k].number, int32(k + 1));
    // Its head opens its body, its prototype is a line of regsf.txt.
    auto head = std::find(main.begin(), main.end(), r[k].head);
    ASSERT_NE(head, main.end());
    EXPECT_EQ(*(head + 1), "ZELV_STATEMENT_LOCALS;");
    EXPECT_NE(std::find(prototypes.begin(), prototypes.end(), r[k].prototype), prototypes.end());
    EXPECT_EQ(r[k].gosub, k == 0);
    EXPECT_EQ(r[k].staticroutine, k == 0);
    EXPECT_FALSE(r[k].twin);
  }
  ASSERT_EQ(r[0].parameters.size(), 3u);
  const char *types[] = {"int32", "vxs", "ptrszint"};
  for (size_t p = 0; p < 3; p++) {
    EXPECT_EQ(r[0].parameters[p].ctype, types[p]);
    EXPECT_TRUE(r[0].parameters[p].reference);
    EXPECT_NE(r[0].head.find(r[0].parameters[p].name), std::string::npos);
  }
  ASSERT_EQ(r[1].parameters.size(), 1u);
  EXPECT_EQ(r[1].parameters[0].ctype, "double");
  EXPECT_TRUE(r[2].parameters.empty());
}
