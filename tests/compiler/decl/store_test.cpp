// storereference, compileassignment and closemainmodule: the store lines of every
// kind of target, the string cleanup protocol, the assignment's layout and errors.
#include "decltest.h"

namespace {

std::string sep() { return compiler.referenceseparator; }

// Declares the targets of the store tests; the user type has a LONG at offset 0 and
// a STRING * 6 at offset 4, 80 bits in all, and a nested copy of itself's kind.
void declaretargets() {
  CompilerState &c = compiler;
  c.udtcount = 2;
  c.udtname = {"", "REC", "OTHER"};
  c.udtdisplayname = {"", "Rec", "Other"};
  c.udtbits = {0, 80, 96};
  c.udtbytealigned = {0, 1, 1};
  c.udtfirstelement = {0, 1, 0};
  c.udtelementname = {"", "N", "T"};
  c.udtelementdisplayname = {"", "n", "t"};
  c.udtelementtype = {0, TYPELONG, TYPESTRING + ISFIXEDLENGTH};
  c.udtelementbits = {0, 32, 48};
  c.udtelementbytealigned = {0, 1, 1};
  c.udtelementbytesize = {0, 0, 6};
  c.udtelementnext = {0, 2, 0};
  dim("x", "LONG");                  // 1
  dim("u", "_UNSIGNED _INTEGER64");  // 2
  dim("s", "STRING");                // 3
  dim("f", "STRING * 8");            // 4
  dim("b", "_BIT * 5");              // 5
  dim("ub", "_UNSIGNED _BIT * 40");  // 6
  dim("r", "REC");                   // 7
  dim("q", "REC");                   // 8
  dim("o", "OTHER");                 // 9
  compiler.redimmode = 1;
  dim("al", "LONG", 0, "9");        // 10
  dim("ast", "STRING", 0, "9");     // 11
  dim("af", "STRING * 3", 0, "9");  // 12
  dim("ab", "_BIT * 3", 0, "9");    // 13
  dim("ao", "_OFFSET", 0, "9");     // 14
  dim("ar", "REC", 0, "9");         // 15
  dim("ad", "DOUBLE", 0, "9");      // 16
  compiler.redimmode = 0;
  dim("cm", "SINGLE");  // 17
  compiler.idtable[17].vartype |= ISINCONVENTIONALMEMORY;
}

// The lines that one store writes to file 12.
// layout receives the store's layout.
std::string storelines(const std::string &ref, int32 type, const std::string &source, int32 form, std::string &layout) {
  closefragment(Fragment::Main);
  openfragment(Fragment::Main, compiler.tempfolder + "main.txt", COMPILERFILE_OUTPUT);
  exprstate.operationorderlevel = 0;
  compiler.compileerrorflag = 0;
  storereference(ref, type, form == 0 ? elements(source) : source, form, layout);
  return closeandread("main.txt");
}
std::string storelines(const std::string &ref, int32 type, const std::string &source, int32 form) {
  std::string layout;
  return storelines(ref, type, source, form, layout);
}

TEST(StoreReference, EveryKindOfTarget) {
  startdecl("stores");
  declaretargets();
  const std::string s = "\x1a";
  const struct {
    std::string ref;
    int32 type;
    const char *source;
    int32 form;
    const char *lines;
    int16 flag;
  } cases[] = {
      {"1", TYPELONG + ISVARREF, "7", 0, "*__LONG_X= 7 ;\n", 0},
      {"1", TYPELONG + ISVARREF, "fornext_value12", 1, "*__LONG_X=fornext_value12;\n", 0},
      {"2", TYPEUINTEGER64 + ISVARREF, "func_read_uint64(data,&data_offset,data_size)", 1,
       "*__UINTEGER64_U=func_read_uint64(data,&data_offset,data_size);\n", 0},
      {"17", TYPESINGLE + ISINCONVENTIONALMEMORY + ISVARREF, "x", 0, "*__SINGLE_CM=*__LONG_X;\n", 0},
      {"3", TYPESTRING + ISVARREF, "\"hi\",2", 0,
       "vxs_set(__STRING_S,vxs_new_txt_len(\"hi\",2));\nvxs_cleanup(vxs_tmp_base,0);\n", 0},
      {"4", TYPESTRING + ISFIXEDLENGTH + ISVARREF, "s", 0,
       "vxs_set(__STRING8_F,__STRING_S);\nvxs_cleanup(vxs_tmp_base,0);\n", 1},
      {"5", ISPOINTER + ISBITALIGNED + ISINCONVENTIONALMEMORY + 5 + ISVARREF, "x", 0,
       "if ((*__BIT5_B=*__LONG_X)&16){\n*__BIT5_B|=-32;\n}else{\n*__BIT5_B&=31;\n}\n", 0},
      {"6", ISPOINTER + ISBITALIGNED + ISINCONVENTIONALMEMORY + ISUNSIGNED + 40 + ISVARREF, "x", 0,
       "*__UBIT40_UB=(*__LONG_X)&1099511627775;\n", 0},
      {"10" + s + "tmp_index", TYPELONG + ISARRAYREF + ISVARREF, "x", 0,
       "tmp_long=tmp_index;\nif (!new_error) ((int32*)(__ARRAY_LONG_AL[0]))[tmp_long]=*__LONG_X;\n", 0},
      {"11" + s + "tmp_index", TYPESTRING + ISARRAYREF + ISVARREF, "s", 0,
       "tmp_long=tmp_index;\nif (!new_error) vxs_set( ((vxs*)(((uint64*)(__ARRAY_STRING_AST[0]))[tmp_long])),"
       "__STRING_S);\n",
       1},
      {"12" + s + "tmp_index", TYPESTRING + ISFIXEDLENGTH + ISARRAYREF + ISVARREF, "s", 0,
       "tmp_long=tmp_index;\nif (!new_error) vxs_set(vxs_new_fixed(&((uint8*)(__ARRAY_STRING3_AF[0]))[tmp_long*3],3,1),"
       "__STRING_S);\n",
       1},
      {"13" + s + "tmp_index", ISPOINTER + ISBITALIGNED + 3 + ISARRAYREF + ISVARREF, "x", 0,
       "tmp_long=tmp_index;\nif (!new_error) setbits(3,(uint8*)(__ARRAY_BIT3_AB[0]),tmp_long,*__LONG_X);\n", 0},
      {"14" + s + "tmp_index", TYPEOFFSET + ISARRAYREF + ISVARREF, "x", 0,
       "tmp_long=tmp_index;\nif (!new_error) ((ptrszint*)(__ARRAY_OFFSET_AO[0]))[tmp_long]=*__LONG_X;\n", 0},
      {"7" + s + "1" + s + "1" + s + "0", TYPELONG + ISUDTTYPE + ISVARREF, "x", 0,
       "*(int32*)(((char*)__UDT_R)+(0))=*__LONG_X;\n", 0},
      {"7" + s + "1" + s + "2" + s + "4", TYPESTRING + ISFIXEDLENGTH + ISPOINTER + ISUDTTYPE + ISVARREF, "s", 0,
       "vxs_set(vxs_new_fixed((((uint8*)__UDT_R)+(4)),6,1),__STRING_S);\n", 1},
      {"15" + s + "1" + s + "1" + s + "(tmp_index)*10", TYPELONG + ISUDTTYPE + ISARRAYREF + ISVARREF, "x", 0,
       "*(int32*)(((char*)__ARRAY_UDT_AR[0])+((tmp_index)*10))=*__LONG_X;\n", 0},
  };
  for (auto &c : cases) {
    compiler.stringtempflag = 0;
    std::string layout = "kept";
    SCOPED_TRACE(c.lines);
    std::string lines;
    EXPECT_EQ(compileerrorof([&] { lines = storelines(c.ref, c.type, c.source, c.form, layout); }), "");
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(compiler.stringtempflag, c.flag);
    if (c.form == 1) {
      EXPECT_EQ(layout, "");
    }
  }
}

// A numeric or bit-field store frees the statement's string temporaries and clears
// the flag; a string scalar store always writes the cleanup and leaves the flag.
TEST(StoreReference, StringCleanupProtocol) {
  startdecl("cleanup");
  declaretargets();
  compiler.stringtempflag = 1;
  EXPECT_EQ(storelines("1", TYPELONG + ISVARREF, "7", 0), "*__LONG_X= 7 ;\nvxs_cleanup(vxs_tmp_base,0);\n");
  EXPECT_EQ(compiler.stringtempflag, 0);
  compiler.stringtempflag = 1;
  EXPECT_EQ(storelines("5", ISPOINTER + ISBITALIGNED + ISINCONVENTIONALMEMORY + 5 + ISVARREF, "1", 1),
            "if ((*__BIT5_B=1)&16){\n*__BIT5_B|=-32;\n}else{\n*__BIT5_B&=31;\n}\nvxs_cleanup(vxs_tmp_base,0);\n");
  EXPECT_EQ(compiler.stringtempflag, 0);
  compiler.stringtempflag = 1;
  storelines("3", TYPESTRING + ISVARREF, "\"a\",1", 0);
  EXPECT_EQ(compiler.stringtempflag, 1);
  compiler.stringtempflag = 1;
  EXPECT_EQ(storelines("10\x1a"
                       "0",
                       TYPELONG + ISARRAYREF + ISVARREF, "1", 1),
            "tmp_long=0;\nif (!new_error) ((int32*)(__ARRAY_LONG_AL[0]))[tmp_long]=1;\n");
  EXPECT_EQ(compiler.stringtempflag, 1);
}

TEST(StoreReference, SignedBitFieldMasks) {
  startdecl("bitmasks");
  const struct {
    const char *type;
    const char *lines;
  } cases[] = {
      {"_BIT", "if ((*__BIT1_V=1)&1){\n*__BIT1_V|=-2;\n}else{\n*__BIT1_V&=1;\n}\n"},
      {"_BIT * 40", "if ((*__BIT40_V=1)&549755813888){\n*__BIT40_V|=-1099511627776;\n}else{\n"
                    "*__BIT40_V&=1099511627775;\n}\n"},
      {"_BIT * 56", "if ((*__BIT56_V=1)&36028797018963968){\n*__BIT56_V|=-72057594037927936;\n}else{\n"
                    "*__BIT56_V&=72057594037927935;\n}\n"},
  };
  for (auto &c : cases) {
    startdecl("bitmasks");
    dim("v", c.type);
    EXPECT_EQ(storelines("1", compiler.idtable[1].vartype + ISVARREF, "1", 1), c.lines) << c.type;
  }
}

TEST(StoreReference, WholeUserTypeValues) {
  startdecl("udtcopy");
  declaretargets();
  // R = Q copies the rounded-up bytes of the type, 80 bits being 10 bytes.
  std::string layout;
  std::string lines =
      storelines("7" + sep() + "1" + sep() + "0" + sep() + "0", ISUDTTYPE + 1 + ISVARREF, "q", 0, layout);
  EXPECT_EQ(lines, "memmove((((char*)__UDT_R)+(0)),(((char*)__UDT_Q)+(0)),10);\n");
  EXPECT_EQ(shown(layout), "q");
  const struct {
    const char *source;
    int32 form;
    const char *message;
  } errors[] = {
      {"q", 1, "Unexpected internal code reference to UDT"},
      {"5", 0, "Expected = similar user defined type"},
      {"o", 0, "Expected = similar user defined type"},
  };
  for (auto &e : errors) {
    std::string message = compileerrorof(
        [&] { storelines("7" + sep() + "1" + sep() + "0" + sep() + "0", ISUDTTYPE + 1 + ISVARREF, e.source, e.form); });
    EXPECT_EQ(message, e.message) << e.source;
  }
  // A whole user-type target of an assignment goes through evaluate to the copy.
  std::string list = elements("r = q");
  closefragment(Fragment::Main);
  openfragment(Fragment::Main, compiler.tempfolder + "main.txt", COMPILERFILE_OUTPUT);
  exprstate.operationorderlevel = 0;
  compiler.compileerrorflag = 0;
  compileassignment(list, elementcount(list), layout);
  EXPECT_EQ(closeandread("main.txt"), "memmove((((char*)__UDT_R)+(0)),(((char*)__UDT_Q)+(0)),10);\n");
  EXPECT_EQ(compileerrorof([&] {
              storelines("7" + sep() + "1" + sep() + "1" + sep() + "0",
                         ISPOINTER + ISBITALIGNED + 3 + ISUDTTYPE + ISVARREF, "1", 1);
            }),
            "Cannot resolve bit-length variables inside user defined types yet");
}

TEST(Assignment, FormsLayoutAndErrors) {
  startdecl("assign");
  declaretargets();
  std::string layout;
  auto assign = [&layout](const std::string &statement) {
    closefragment(Fragment::Main);
    openfragment(Fragment::Main, compiler.tempfolder + "main.txt", COMPILERFILE_OUTPUT);
    exprstate.operationorderlevel = 0;
    std::string list = elements(statement);
    compileassignment(list, elementcount(list), layout);
    return closeandread("main.txt");
  };
  EXPECT_EQ(assign("x = 1"), "*__LONG_X= 1 ;\n");
  EXPECT_EQ(shown(layout), "x = 1");
  // The first "=" separates; the rest compares, so X receives -1 or 0.
  EXPECT_EQ(assign("X = x = 2"), "*__LONG_X=-(((int64)(*__LONG_X))==((int64)( 2 )));\n");
  EXPECT_EQ(shown(layout), "x = x = 2");
  // A variable used without a declaration is declared by the store.
  EXPECT_EQ(assign("newvar = 3"), "*__SINGLE_NEWVAR= 3 ;\n");
  const struct {
    const char *statement, *message;
  } errors[] = {
      {"a ( i = 1 )", "Expected ="},
      {"= x = 5", "Expected ... ="},
      {"x ( 1 = 2 ) =", "Expected = ..."},
      {"5 = x", "Expected variable ="},
  };
  for (auto &e : errors) {
    layout = "before";
    EXPECT_EQ(compileerrorof([&] { assign(e.statement); }), e.message) << e.statement;
  }
}

TEST(CloseMainModule, ClosesTheFunctionAndTheReturnDispatcher) {
  startdecl("close");
  closemainmodule();
  EXPECT_EQ(compiler.mainmoduleclosed, 1);
  compilerfilecloseall();
  EXPECT_EQ(generated("main.txt"), "sub_end();\nreturn NULL;\n}\n");
  EXPECT_EQ(generated("ret0.txt"), "}\n}\nif(event_return)return NULL;\nerror(3);\n");
}

}  // namespace
