// storereference, compileassignment and closemainmodule: the string cleanup
// protocol, the assignment's layout and errors. What each kind of target holds
// after a store is shown by the program declarations/store_targets.
#include "decl_test.h"
#include <cstring>

namespace {

// Joins the fields of a reference: "7", "1", "2", "4" means id 7, user type 1, its element 2, at
// byte offset 4.
std::string sep() { return compiler.referenceseparator; }

// Declares the targets of the store tests; the user type has a LONG at offset 0 and
// a STRING * 6 at offset 4, 80 bits in all, and a nested copy of itself's kind.
void declaretargets() {
  // Entry 0 of each table is a placeholder, as types and elements count from 1. REC's chain starts
  // at element 1, goes on to 2 and ends at 0; its 32 + 48 bits make the 80 of udtbits. OTHER has
  // no elements and serves only as a type that differs from REC.
  compiler.tables.udtcount = 2;
  compiler.tables.udtname = {"", "REC", "OTHER"};
  compiler.tables.udtdisplayname = {"", "Rec", "Other"};
  compiler.tables.udtbits = {0, 80, 96};
  compiler.tables.udtbytealigned = {0, 1, 1};
  compiler.tables.udtfirstelement = {0, 1, 0};
  compiler.tables.udtelementname = {"", "N", "T"};
  compiler.tables.udtelementdisplayname = {"", "n", "t"};
  compiler.tables.udtelementtype = {0, TYPELONG, TYPESTRING + ISFIXEDLENGTH};
  compiler.tables.udtelementbits = {0, 32, 48};
  compiler.tables.udtelementbytealigned = {0, 1, 1};
  compiler.tables.udtelementbytesize = {0, 0, 6};
  compiler.tables.udtelementnext = {0, 2, 0};
  // The trailing numbers are the ids given in order of declaration. The tests write them
  // literally, as "10" for al, so a new target belongs at the end; one inserted earlier would
  // shift the references after it.
  dim("x", "LONG");                  // 1
  dim("u", "_UNSIGNED _INTEGER64");  // 2
  dim("s", "STRING");                // 3
  dim("f", "STRING * 8");            // 4
  dim("b", "_BIT * 5");              // 5
  dim("ub", "_UNSIGNED _BIT * 40");  // 6
  dim("r", "REC");                   // 7
  dim("q", "REC");                   // 8
  dim("o", "OTHER");                 // 9
  // Holds for the array declarations below and is set back to 0 before cm, which is a plain scalar
  // again.
  compiler.line.statement.redimmode = 1;
  dim("al", "LONG", 0, "9");        // 10
  dim("ast", "STRING", 0, "9");     // 11
  dim("af", "STRING * 3", 0, "9");  // 12
  dim("ab", "_BIT * 3", 0, "9");    // 13
  dim("ao", "_OFFSET", 0, "9");     // 14
  dim("ar", "REC", 0, "9");         // 15
  dim("ad", "DOUBLE", 0, "9");      // 16
  compiler.line.statement.redimmode = 0;
  dim("cm", "SINGLE");  // 17
  compiler.tables.idtable[17].vartype |= ISINCONVENTIONALMEMORY;
}

// The lines that one store writes to file 12.
// layout receives the store's layout.
std::string storelines(const std::string &ref, int32 type, const std::string &source, int32 form,
                       LayoutBuilder &layout) {
  // Reopening main.txt for each store leaves only that store's lines in the returned text. The
  // level and the error flag are reset too, since an earlier case may have ended in an error.
  closefragment(Fragment::Main);
  openfragment(Fragment::Main, compiler.mainmodule.tempfolder + "main.txt", COMPILERFILE_OUTPUT);
  compiler.expr.operationorderlevel = 0;
  compiler.compileerrorflag = 0;
  // Form 0 splits the source into elements and has it compiled as an expression; any other form
  // hands the text over as a finished value.
  if (form == 0) storereference(ref, type, elementsof(elements(source)), layout);
  else storereference(ref, type, source, false, layout);
  return closeandread("main.txt");
}
std::string storelines(const std::string &ref, int32 type, const std::string &source, int32 form) {
  LayoutBuilder layout;
  return storelines(ref, type, source, form, layout);
}

TEST(StoreReference, EveryKindOfTarget) {
  startdecl("stores");
  declaretargets();
  const std::string s = "\x1a";
  // flag is the stringtempflag expected after the store. It is 1 just where the source is the
  // string variable s; the literal "hi" and the numeric sources leave it 0.
  const struct {
    std::string ref;
    int32 type;
    const char *source;
    int32 form;
    int16 flag;
  } cases[] = {
      {"1", TYPELONG + ISVARREF, "7", 0, 0},
      {"1", TYPELONG + ISVARREF, "fornext_value12", 1, 0},
      {"2", TYPEUINTEGER64 + ISVARREF, "func_read_uint64(data,&data_offset,data_size)", 1, 0},
      {"17", TYPESINGLE + ISINCONVENTIONALMEMORY + ISVARREF, "x", 0, 0},
      {"3", TYPESTRING + ISVARREF, "\"hi\",2", 0, 0},
      {"4", TYPESTRING + ISFIXEDLENGTH + ISVARREF, "s", 0, 1},
      {"5", ISPOINTER + ISBITALIGNED + ISINCONVENTIONALMEMORY + 5 + ISVARREF, "x", 0, 0},
      {"6", ISPOINTER + ISBITALIGNED + ISINCONVENTIONALMEMORY + ISUNSIGNED + 40 + ISVARREF, "x", 0, 0},
      {"10" + s + "tmp_index", TYPELONG + ISARRAYREF + ISVARREF, "x", 0, 0},
      {"11" + s + "tmp_index", TYPESTRING + ISARRAYREF + ISVARREF, "s", 0, 1},
      {"12" + s + "tmp_index", TYPESTRING + ISFIXEDLENGTH + ISARRAYREF + ISVARREF, "s", 0, 1},
      {"13" + s + "tmp_index", ISPOINTER + ISBITALIGNED + 3 + ISARRAYREF + ISVARREF, "x", 0, 0},
      {"14" + s + "tmp_index", compiler.typeoffset + ISARRAYREF + ISVARREF, "x", 0, 0},
      {"7" + s + "1" + s + "1" + s + "0", TYPELONG + ISUDTTYPE + ISVARREF, "x", 0, 0},
      {"7" + s + "1" + s + "2" + s + "4", TYPESTRING + ISFIXEDLENGTH + ISPOINTER + ISUDTTYPE + ISVARREF, "s", 0, 1},
      {"15" + s + "1" + s + "1" + s + "(tmp_index)*10", TYPELONG + ISUDTTYPE + ISARRAYREF + ISVARREF, "x", 0, 0},
  };
  for (auto &c : cases) {
    // A string store can leave the flag at 1, which would carry over into the next case's check.
    compiler.line.statement.stringtempflag = 0;
    // The starting text proves that a store clears the layout: a value given whole has none to
    // show, so "kept" must be gone afterwards.
    LayoutBuilder layout("kept");
    SCOPED_TRACE(c.ref + " " + c.source);
    std::string lines;
    EXPECT_EQ(compileerrorof([&] { lines = storelines(c.ref, c.type, c.source, c.form, layout); }), "");
    EXPECT_NE(lines, "");
    EXPECT_EQ(compiler.line.statement.stringtempflag, c.flag);
    if (c.form == 1) {
      EXPECT_EQ(layout.text(), "");
    }
  }
}

// A numeric or bit-field store frees the statement's string temporaries and clears
// the flag; a string scalar store always writes the cleanup and leaves the flag.
TEST(StoreReference, StringCleanupProtocol) {
  startdecl("cleanup");
  declaretargets();
  compiler.line.statement.stringtempflag = 1;
  EXPECT_EQ(storelines("1", TYPELONG + ISVARREF, "7", 0), "*__LONG_X= 7 ;\nvxs_cleanup(vxs_tmp_base,0);\n");
  EXPECT_EQ(compiler.line.statement.stringtempflag, 0);
  compiler.line.statement.stringtempflag = 1;
  // The field is 5 bits wide and signed, so bit 16 is its sign. With it set, -32 fills the higher
  // bits: 31 becomes -1. Otherwise the mask 31 keeps the low five bits: 1 stays 1.
  EXPECT_EQ(storelines("5", ISPOINTER + ISBITALIGNED + ISINCONVENTIONALMEMORY + 5 + ISVARREF, "1", 1),
            "if ((*__BIT5_B=1)&16){\n*__BIT5_B|=-32;\n}else{\n*__BIT5_B&=31;\n}\nvxs_cleanup(vxs_tmp_base,0);\n");
  EXPECT_EQ(compiler.line.statement.stringtempflag, 0);
  compiler.line.statement.stringtempflag = 1;
  storelines("3", TYPESTRING + ISVARREF, "\"a\",1", 0);
  EXPECT_EQ(compiler.line.statement.stringtempflag, 1);
  compiler.line.statement.stringtempflag = 1;
  // An element store writes no cleanup of its own and leaves the flag set, unlike the scalar store
  // above. The index goes into tmp_long first, so that new_error can be tested before the element
  // is written. The reference is split into two literals because \x1a followed by 0 would be read
  // as one longer hex escape.
  EXPECT_EQ(storelines("10\x1a"
                       "0",
                       TYPELONG + ISARRAYREF + ISVARREF, "1", 1),
            "tmp_long=0;\nif (!new_error) ((int32*)(__ARRAY_LONG_AL[0]))[tmp_long]=1;\n");
  EXPECT_EQ(compiler.line.statement.stringtempflag, 1);
}

// A value text given whole (INPUT's, READ's, FOR's) was written by no expression
// of the store: it is stored as it stands, whatever it looks like (the appends
// of a$ = a$ + x are in main_pass_test.cpp).
TEST(StoreReference, AGivenValueTextIsStoredAsItStands) {
  startdecl("append");
  declaretargets();
  EXPECT_EQ(storelines("3", TYPESTRING + ISVARREF, "vxs_add(__STRING_S,func_chr(65))", 1),
            "vxs_set(__STRING_S,vxs_add(__STRING_S,func_chr(65)));\nvxs_cleanup(vxs_tmp_base,0);\n");
}

TEST(StoreReference, WholeUserTypeValues) {
  startdecl("udtcopy");
  declaretargets();
  LayoutBuilder layout;
  // Element 0 at offset 0 stands for the whole record rather than one of its members.
  storelines("7" + sep() + "1" + sep() + "0" + sep() + "0", ISUDTTYPE + 1 + ISVARREF, "q", 0, layout);
  EXPECT_EQ(shown(layout.text()), "q");
  // A whole record can only come from a compiled expression naming a record of the same type: a
  // finished text, a number and the OTHER record o are each refused.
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
  // The type argument alone makes this a bit field; the element table still lists element 1 as a
  // LONG.
  EXPECT_EQ(compileerrorof([&] {
              storelines("7" + sep() + "1" + sep() + "1" + sep() + "0",
                         ISPOINTER + ISBITALIGNED + 3 + ISUDTTYPE + ISVARREF, "1", 1);
            }),
            "Cannot resolve bit-length variables inside user defined types yet");
}

TEST(Assignment, FormsLayoutAndErrors) {
  startdecl("assign");
  declaretargets();
  LayoutBuilder layout;
  // Each call starts main.txt afresh, while layout is captured by reference, so the checks after a
  // call see the layout of that statement.
  auto assign = [&layout](const std::string &statement) {
    closefragment(Fragment::Main);
    openfragment(Fragment::Main, compiler.mainmodule.tempfolder + "main.txt", COMPILERFILE_OUTPUT);
    compiler.expr.operationorderlevel = 0;
    compileassignment(statementwords(statement), layout);
    return closeandread("main.txt");
  };
  assign("x = 1");
  EXPECT_EQ(shown(layout.text()), "x = 1");
  // Only the first = assigns; the second is a comparison within the value. The layout shows X in
  // the spelling of its declaration.
  assign("X = x = 2");
  EXPECT_EQ(shown(layout.text()), "x = x = 2");
  // An = inside brackets does not split the statement, so the first row has none at all and the
  // third has only the last one, with nothing after it.
  const struct {
    const char *statement, *message;
  } errors[] = {
      {"a ( i = 1 )", "Expected ="},
      {"= x = 5", "Expected ... ="},
      {"x ( 1 = 2 ) =", "Expected = ..."},
      {"5 = x", "Expected variable ="},
  };
  for (auto &e : errors) {
    layout.assign("before");
    EXPECT_EQ(compileerrorof([&] { assign(e.statement); }), e.message) << e.statement;
  }
}

TEST(CloseMainModule, ClosesTheFunctionAndTheReturnDispatcher) {
  startdecl("close");
  closemainmodule();
  EXPECT_EQ(compiler.pass.mainmoduleclosed, 1);
  // The files have to be closed before their text is read back.
  compilerfilecloseall();
  // The include stands after return NULL, so code running off the end of the main level never
  // falls into the dispatcher.
  EXPECT_EQ(generated("main.txt"), "sub_end();\nreturn NULL;\n#include \"ret0.txt\"\n}\n");
  EXPECT_EQ(generated("ret0.txt"),
            "}\n}\nif(event_return)return NULL;\nerror(3);\nswitch(return_site){\n}\nreturn NULL;\n");
}

}  // namespace
