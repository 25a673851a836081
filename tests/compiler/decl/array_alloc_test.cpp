// arrayalloccode through declarevariable: descriptor declarations and set-up, the choice of
// static and dynamic arrays, element sizes, "?" lists, existing arrays, and the state
// that a declaration nested in a bound leaves alone.
#include "decl_test.h"

namespace {

bool contains(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

TEST(ArrayAlloc, StaticArrayAtMainLevel) {
  startdecl("static2d");
  EXPECT_EQ(dim("a", "LONG", 0, "1 TO 10 , 5"), "a (1 TO 10, 5)");
  // The generated files are closed first, so that text still buffered can be read back.
  compilerfilecloseall();
  EXPECT_EQ(generated("global.txt"), "ptrszint *__ARRAY_LONG_A=NULL;\n");
  // The descriptor has four words and then four per dimension: 4 + 4 * 2 = 12. The last dimension
  // comes first, at 4 to 6, and 1 TO 10 sits at 8 to 10, as lower bound, count and multiplier.
  // Word 9 becomes 10 - 1 + 1 = 10, word 5 becomes 5 - 0 + 1 = 6, and word 6 is 1 * 10, which
  // gives 60 elements of 4 bytes. A count below 1 leaves an empty descriptor and error 9 instead
  // of an allocation.
  EXPECT_EQ(generated("maindata.txt"),
            "if (!__ARRAY_LONG_A){\n"
            "__ARRAY_LONG_A=(ptrszint*)mem_static_malloc(12*ptrsz);\n"
            "__ARRAY_LONG_A[8]= 1 ;\n"
            "__ARRAY_LONG_A[9]=( 10 )-__ARRAY_LONG_A[8]+1;\n"
            "__ARRAY_LONG_A[10]=1;\n"
            "__ARRAY_LONG_A[4]= 0 ;\n"
            "__ARRAY_LONG_A[5]=( 5 )-__ARRAY_LONG_A[4]+1;\n"
            "__ARRAY_LONG_A[6]=__ARRAY_LONG_A[10]*__ARRAY_LONG_A[9];\n"
            "if (__ARRAY_LONG_A[5]<1||__ARRAY_LONG_A[9]<1){\n"
            "__ARRAY_LONG_A[2]=0;\n"
            "__ARRAY_LONG_A[4]=2147483647;\n__ARRAY_LONG_A[5]=0;\n__ARRAY_LONG_A[6]=0;\n"
            "__ARRAY_LONG_A[8]=2147483647;\n__ARRAY_LONG_A[9]=0;\n__ARRAY_LONG_A[10]=0;\n"
            "__ARRAY_LONG_A[0]=(ptrszint)nothingvalue;\n"
            "error(9);\n"
            "}else{\n"
            "if (__builtin_mul_overflow(__ARRAY_LONG_A[5],(ptrszint)4,&tmp_long)||"
            "__builtin_mul_overflow(tmp_long,__ARRAY_LONG_A[9],&tmp_long)||tmp_long>4294967295) error(257);\n"
            "__ARRAY_LONG_A[0]=(ptrszint)mem_static_malloc(__ARRAY_LONG_A[5]*__ARRAY_LONG_A[9]*4);\n"
            "memset((void*)(__ARRAY_LONG_A[0]),0,__ARRAY_LONG_A[5]*__ARRAY_LONG_A[9]*4);\n"
            "__ARRAY_LONG_A[2]=1+2;\n"
            "}\n"
            "}\n");
  // A static array is allocated once, behind the test for NULL, and is not released, so the
  // release file stays empty and the statements gain just a newline.
  EXPECT_EQ(generated("mainfree.txt"), "");
  EXPECT_EQ(generated("main.txt"), "\n");
  const IdEntry &r = compiler.tables.idtable[1];
  EXPECT_EQ(r.arraydims, 2);
  EXPECT_EQ(r.staticbounds, 1);
  // An array keeps its element type in a field of its own, and vartype stays 0.
  EXPECT_EQ(r.arrayelementtype, TYPELONG);
  EXPECT_EQ(r.vartype, 0);
  EXPECT_EQ(r.runtimename, "__ARRAY_LONG_A");
  EXPECT_EQ(r.optionalsuffix, "&");
}

TEST(ArrayAlloc, DynamicRedimStatementAndRelease) {
  startdecl("redim");
  compiler.line.statement.redimmode = 1;
  EXPECT_EQ(dim("d", "DOUBLE", 0, "5"), "d (5)");
  compilerfilecloseall();
  // One dimension takes 4 + 4 = 8 words. The data code merely marks the array as unallocated, with
  // a count of 0 and word 2 cleared; the allocation itself is left to the statement in main.txt.
  EXPECT_EQ(generated("maindata.txt"),
            "if (!__ARRAY_DOUBLE_D){\n__ARRAY_DOUBLE_D=(ptrszint*)mem_static_malloc(8*ptrsz);\n"
            "__ARRAY_DOUBLE_D[2]=0;\n__ARRAY_DOUBLE_D[4]=2147483647;\n__ARRAY_DOUBLE_D[5]=0;\n__ARRAY_DOUBLE_D[6]=0;\n"
            "__ARRAY_DOUBLE_D[0]=(ptrszint)nothingvalue;\n}\n");
  // Word 2 holds flags: bit 1 says that data is allocated, and bit 4 picks the release routine
  // that matches the allocator used. An array without data is passed over.
  EXPECT_EQ(
      generated("mainfree.txt"),
      "if (__ARRAY_DOUBLE_D[2]&1){\nif (__ARRAY_DOUBLE_D[2]&4){\ncmem_dynamic_free((uint8*)(__ARRAY_DOUBLE_D[0]));\n"
      "}else{\nfree((void*)(__ARRAY_DOUBLE_D[0]));\n}\n}\n");
  // The order matters: bit 2 is refused with error 10, old data is released, the bounds are
  // written and checked, and bit 1 is set last. With a bad bound, &=4 drops the allocated bit, so
  // the block just freed is not freed again by the release code, while the kind of memory is kept.
  EXPECT_EQ(generated("main.txt"),
            "\nif (__ARRAY_DOUBLE_D[2]&2){\nerror(10);\n}else{\n"
            "if (__ARRAY_DOUBLE_D[2]&1){\n__ARRAY_DOUBLE_D[2]&=~8;\nif "
            "(__ARRAY_DOUBLE_D[2]&4){\ncmem_dynamic_free((uint8*)(__ARRAY_DOUBLE_D[0]));\n"
            "}else{\nfree((void*)(__ARRAY_DOUBLE_D[0]));\n}\n}\n"
            "__ARRAY_DOUBLE_D[4]= 0 ;\n__ARRAY_DOUBLE_D[5]=( 5 )-__ARRAY_DOUBLE_D[4]+1;\n__ARRAY_DOUBLE_D[6]=1;\n"
            "if (__ARRAY_DOUBLE_D[5]<1){\n__ARRAY_DOUBLE_D[2]&=4;\n__ARRAY_DOUBLE_D[4]=2147483647;\n"
            "__ARRAY_DOUBLE_D[5]=0;\n__ARRAY_DOUBLE_D[6]=0;\n__ARRAY_DOUBLE_D[0]=(ptrszint)nothingvalue;\nerror(9);\n"
            "}else{\n"
            "if (__builtin_mul_overflow(__ARRAY_DOUBLE_D[5],(ptrszint)8,&tmp_long)||((__ARRAY_DOUBLE_D[2]&4)&&"
            "tmp_long>4294967295)) error(257);\n"
            "if (__ARRAY_DOUBLE_D[2]&4){\n__ARRAY_DOUBLE_D[0]=(ptrszint)cmem_dynamic_malloc(__ARRAY_DOUBLE_D[5]*8);\n"
            "memset((void*)(__ARRAY_DOUBLE_D[0]),0,__ARRAY_DOUBLE_D[5]*8);\n}else{\n"
            "__ARRAY_DOUBLE_D[0]=(ptrszint)calloc(__ARRAY_DOUBLE_D[5]*8,1);\nif (!__ARRAY_DOUBLE_D[0]) error(257);\n}\n"
            "__ARRAY_DOUBLE_D[2]|=1;\n}\n}\n");
  EXPECT_EQ(compiler.tables.idtable[1].arraydims, 1);
  EXPECT_EQ(compiler.tables.idtable[1].staticbounds, 0);
}

TEST(ArrayAlloc, StaticOrDynamic) {
  // In these cases an array is static with literal bounds and neither $DYNAMIC nor REDIM. Inside a
  // routine it also needs staticdeclaration 1 or 2, while 0 and 3 leave it dynamic.
  const struct {
    const char *what;
    int32 routine, staticdeclaration, dynamicarrays, redimmode;
    const char *bounds;
    bool isstatic;
  } cases[] = {
      {"main level, literal bounds", 0, 0, 0, 0, "10", true},
      {"routine without STATIC", 1, 0, 0, 0, "10", false},
      {"routine whose header ends with STATIC", 1, 2, 0, 0, "10", true},
      {"STATIC statement", 1, 1, 0, 0, "10", true},
      {"array of a STATIC list", 1, 3, 0, 0, "10", false},
      {"$DYNAMIC", 0, 0, 1, 0, "10", false},
      {"bound naming a variable", 0, 0, 0, 0, "n", false},
      {"bounds of literals and operators", 0, 0, 0, 0, "- 2 TO 2 * 3 - 1", true},
      {"operator on a variable", 0, 0, 0, 0, "n + 1", false},
      {"REDIM", 0, 0, 0, 1, "10", false},
      {"REDIM _PRESERVE", 0, 0, 0, 2, "10", false},
  };
  for (auto &c : cases) {
    startdecl("staticordynamic");
    if (c.routine) enterroutine(1, "SUB_FOO");
    compiler.line.statement.staticdeclaration = c.staticdeclaration;
    compiler.pass.dynamicarrays = c.dynamicarrays;
    compiler.line.statement.redimmode = c.redimmode;
    dim("a", "INTEGER", 0, c.bounds);
    compilerfilecloseall();
    SCOPED_TRACE(c.what);
    // The array is looked up as the last entry and not as entry 1, because a bound such as n can
    // register that variable first.
    const IdEntry &r = compiler.tables.idtable[compiler.tables.idcount];
    EXPECT_EQ(r.staticbounds, c.isstatic ? 1 : 0);
    EXPECT_EQ(r.arraydims, 1);
    std::string statements = generated("main.txt");
    // The set-up of a static array is in the data code, so its statement leaves a bare newline. A
    // dynamic one allocates in the statement, behind the error 10 guard.
    EXPECT_EQ(statements == "\n", c.isstatic);
    EXPECT_EQ(contains(statements, "error(10);"), !c.isstatic);
  }
}

TEST(ArrayAlloc, ElementSizes) {
  const struct {
    // size is the text behind the element count in the generated product. For ten elements of _BIT
    // * 3 it works out as 10 * 3 / 8 + 1 = 4 bytes: the bits are multiplied first, and the extra
    // byte covers the remainder of the division.
    const char *type, *size;
  } cases[] = {{"_BYTE", "*1"},      {"INTEGER", "*2"},      {"LONG", "*4"},
               {"_INTEGER64", "*8"}, {"SINGLE", "*4"},       {"DOUBLE", "*8"},
               {"_FLOAT", "*32"},    {"_OFFSET", "*8"},      {"_UNSIGNED _OFFSET", "*8"},
               {"STRING * 5", "*5"}, {"_BIT * 3", "*3/8+1"}, {"_UNSIGNED _BIT * 12", "*12/8+1"},
               {"POINT", "*96/8+1"}, {"FLAGS", "*16/8+1"},   {"STRING", "*8"}};
  for (auto &c : cases) {
    startdecl("sizes");
    // Type numbers count from 1, so index 0 of these lists is filler. FLAGS has 12 bits and is not
    // byte-aligned, and its array elements are expected to take 16, while the aligned POINT keeps
    // its 96.
    compiler.tables.udtcount = 2;
    compiler.tables.udtname = {"", "POINT", "FLAGS"};
    compiler.tables.udtdisplayname = {"", "Point", "Flags"};
    compiler.tables.udtbits = {0, 96, 12};
    compiler.tables.udtbytealigned = {0, 1, 0};
    dim("a", c.type, 0, "9");
    compilerfilecloseall();
    SCOPED_TRACE(c.type);
    // Word 5 is the count of the single dimension, here 9 - 0 + 1 = 10. The closing ");" in the
    // searched text makes sure that no further factor follows the size.
    EXPECT_TRUE(contains(generated("maindata.txt"), "[0]=(ptrszint)mem_static_malloc(" +
                                                        bas::rtrim(compiler.tables.idtable[1].runtimename) + "[5]" +
                                                        c.size + ");"));
  }
}

TEST(ArrayAlloc, ElementTypesAndSuffixes) {
  const struct {
    const char *type;
    // Mode 0 gives the type by name and mode 1 by suffix. A type name leaves the suffix optional,
    // while a written suffix becomes a required one, so the check below picks its field by mode.
    int32 mode;
    int32 element;
    const char *suffix;
    const char *name;
  } cases[] = {
      {"STRING * 5", 0, TYPESTRING + ISFIXEDLENGTH, "$5", "__ARRAY_STRING5_A"},
      {"$", 1, TYPESTRING, "$", "__ARRAY_STRING_A"},
      {"~`4", 1, ISPOINTER + ISBITALIGNED + ISUNSIGNED + 4, "~`4", "__ARRAY_UBIT4_A"},
      {"_BIT", 0, ISPOINTER + ISBITALIGNED + 1, "`1", "__ARRAY_BIT1_A"},
      {"~&", 1, TYPEULONG, "~&", "__ARRAY_ULONG_A"},
  };
  for (auto &c : cases) {
    startdecl("elementtypes");
    dim("a", c.type, c.mode, "3");
    const IdEntry &r = compiler.tables.idtable[1];
    SCOPED_TRACE(c.type);
    EXPECT_EQ(r.arrayelementtype, c.element);
    EXPECT_EQ(c.mode ? r.requiredsuffix : r.optionalsuffix, c.suffix);
    EXPECT_EQ(r.runtimename, c.name);
  }
}

TEST(ArrayAlloc, StringArraysGetOneEmptyStringPerElement) {
  startdecl("stringarrays");
  dim("s", "STRING", 0, "4");
  // Entry 2 will be the array c, so the flag has to be set before that array is declared.
  compiler.tables.idneedscmem[2] = 1;
  dim("c", "STRING", 0, "4");
  compilerfilecloseall();
  std::string data = generated("maindata.txt");
  // Bound 4 gives 5 elements, and tmp_long runs from 4 down to 0. The flags are written after the
  // loop, once each element has its string.
  EXPECT_TRUE(contains(data, "tmp_long=__ARRAY_STRING_S[5];\nwhile(tmp_long--){\n"
                             "((uint64*)(__ARRAY_STRING_S[0]))[tmp_long]=(uint64)vxs_new(0,0);\n}\n"
                             "__ARRAY_STRING_S[2]=1+2;\n"));
  // With the flag set, the strings come from vxs_new_cmem instead of vxs_new.
  EXPECT_TRUE(contains(data, "((uint64*)(__ARRAY_STRING_C[0]))[tmp_long]=(uint64)vxs_new_cmem(0,0);\n}\n"
                             "__ARRAY_STRING_C[2]=1+2;\n"));
  EXPECT_EQ(compiler.tables.idtable[2].arrayelementtype, TYPESTRING + ISINCONVENTIONALMEMORY);
}

TEST(ArrayAlloc, StaticArrayInConventionalMemory) {
  startdecl("cmemstatic");
  compiler.tables.idneedscmem[1] = 1;
  dim("a", "INTEGER", 0, "9");
  compilerfilecloseall();
  // The block starts at the current pointer, which then moves on in steps of 16: ten elements of 2
  // bytes are 20, and (20 + 15) & -16 = 32. Passing cmem_dynamic_base or taking more than 65536
  // bytes raises error 257. Flag 4 records the kind of memory.
  EXPECT_TRUE(contains(generated("maindata.txt"),
                       "__ARRAY_INTEGER_A[0]=(ptrszint)cmem_static_pointer;\n"
                       "if ((cmem_static_pointer+=((__ARRAY_INTEGER_A[5]*2)+15)&-16)>cmem_dynamic_base) error(257);\n"
                       "if ((__ARRAY_INTEGER_A[5]*2)>65536) error(257);\n"
                       "memset((void*)(__ARRAY_INTEGER_A[0]),0,__ARRAY_INTEGER_A[5]*2);\n"
                       "__ARRAY_INTEGER_A[2]=1+2+4;\n"));
  EXPECT_EQ(compiler.tables.idtable[1].arrayelementtype, TYPEINTEGER + ISINCONVENTIONALMEMORY);
}

TEST(ArrayAlloc, OpenDimensionCounts) {
  startdecl("question");
  compiler.line.statement.redimmode = 1;
  Elements bounds{"?"};
  std::string name = "a";
  LayoutBuilder layout;
  // Called directly, because the call may rewrite bounds and the second half of the test has to
  // see that.
  declarevariable(name, "LONG", 0, bounds, layout);
  EXPECT_EQ(shown(layout.text()), "a ()");
  // -1 stands for a dimension count not yet known; the descriptor is then laid out for one
  // dimension, in 8 words.
  EXPECT_EQ(compiler.tables.idtable[1].arraydims, -1);
  compiler.tables.iduseddimensions[2] = 3;  // learnt in an earlier pass
  bounds = {"?"};
  name = "b";
  declarevariable(name, "LONG", 0, bounds, layout);
  EXPECT_EQ(bounds, Elements{"?3"});
  EXPECT_EQ(compiler.tables.idtable[2].arraydims, 3);
  compilerfilecloseall();
  std::string data = generated("maindata.txt");
  EXPECT_TRUE(contains(data, "__ARRAY_LONG_A=(ptrszint*)mem_static_malloc(8*ptrsz);\n__ARRAY_LONG_A[2]=0;\n"
                             "__ARRAY_LONG_A[4]=2147483647;\n__ARRAY_LONG_A[5]=0;\n__ARRAY_LONG_A[6]=0;\n"
                             "__ARRAY_LONG_A[0]=(ptrszint)nothingvalue;\n}\n"));
  // The count of 3 is known here, so the descriptor takes 4 + 4 * 3 = 16 words and the first
  // dimension sits at 12 to 14.
  EXPECT_TRUE(contains(data, "__ARRAY_LONG_B=(ptrszint*)mem_static_malloc(16*ptrsz);\n"));
  EXPECT_TRUE(contains(data, "__ARRAY_LONG_B[12]=2147483647;\n__ARRAY_LONG_B[13]=0;\n__ARRAY_LONG_B[14]=0;\n"));
  // Released like every dynamic array, so a later REDIM's data goes back at the end.
  std::string release = generated("mainfree.txt");
  EXPECT_TRUE(contains(release, "if (__ARRAY_LONG_A[2]&1){"));
  EXPECT_TRUE(contains(release, "if (__ARRAY_LONG_B[2]&1){"));
  // A "?" list allocates nothing, so the two declarations leave two bare newlines.
  EXPECT_EQ(generated("main.txt"), "\n\n");
}

TEST(ArrayAlloc, ExistingArrays) {
  startdecl("existing");
  // Makes the array dynamic in spite of its literal bound, so that the REDIM below may resize it.
  compiler.pass.dynamicarrays = 1;
  dim("Arr", "LONG", 0, "10");
  int32 before = compiler.tables.idcount;
  compiler.line.statement.redimmode = 1;
  // The name is found without regard to case, and the layout takes the spelling of the first
  // declaration.
  EXPECT_EQ(dim("ARR", "LONG", 0, "20"), "Arr (20)");
  EXPECT_EQ(compiler.tables.idcount, before);
  // This is the index of the entry that was reused; no second record was added.
  EXPECT_EQ(compiler.decl.existingarray, 1);
  EXPECT_EQ(compileerrorof([] { dim("arr", "LONG", 0, "2 , 3"); }),
            "Cannot change the number of elements an array has!");
  compilerfilecloseall();
  std::string global = generated("global.txt");
  EXPECT_EQ(global, "ptrszint *__ARRAY_LONG_ARR=NULL;\n");
  // The first and the last place are the same, so the REDIM has not added a second release block.
  EXPECT_EQ(generated("mainfree.txt").find("if (__ARRAY_LONG_ARR[2]&1){"),
            generated("mainfree.txt").rfind("if (__ARRAY_LONG_ARR[2]&1){"));
}

TEST(ArrayAlloc, RedefiningAStaticArray) {
  startdecl("redefine");
  dim("s", "LONG", 0, "10");
  EXPECT_EQ(compileerrorof([] { dim("s", "LONG", 0, "10"); }), "Cannot redefine a static array!");
  // An existing dynamic array named again with constant bounds is compiled as dynamic.
  compiler.line.statement.redimmode = 1;
  // REDIM makes d dynamic although its bound is a literal. With redimmode cleared again, the next
  // declaration is a DIM of an existing array.
  dim("d", "LONG", 0, "10");
  compiler.line.statement.redimmode = 0;
  EXPECT_EQ(compileerrorof([] { dim("d", "LONG", 0, "10"); }), "");
  compilerfilecloseall();
  std::string statements = generated("main.txt");
  // rfind picks the guard written by the DIM, since the REDIM before it wrote one too.
  size_t last = statements.rfind("if (__ARRAY_LONG_D[2]&2){");
  ASSERT_NE(last, std::string::npos);
  // Allocated: kept once when CHAIN handed it over with the same bounds, else error 10.
  EXPECT_TRUE(contains(statements.substr(last),
                       "if (__ARRAY_LONG_D[2]&1){\nif ((__ARRAY_LONG_D[2]&8)&&__ARRAY_LONG_D[4]== 0 "
                       "&&__ARRAY_LONG_D[5]+__ARRAY_LONG_D[4]-1==( 10 )) __ARRAY_LONG_D[2]^=8; "
                       "else error(10);\n}else{"));
}

TEST(ArrayAlloc, SharedArrayRedimensionedInsideARoutine) {
  startdecl("shared");
  compiler.line.statement.shareddeclaration = 1;
  // Without this, the literal bound at main level would make g static, which the REDIM in the
  // routine could not resize.
  compiler.pass.dynamicarrays = 1;
  dim("g", "SINGLE", 0, "5");
  compiler.line.statement.shareddeclaration = 0;
  enterroutine(1, "SUB_FOO");
  compiler.line.statement.redimmode = 1;
  dim("g", "SINGLE", 0, "9");
  compilerfilecloseall();
  // The name has no _SUB_FOO prefix, so the routine works on the shared descriptor. The empty
  // data1.txt below confirms that no local array was declared.
  EXPECT_TRUE(contains(generated("main.txt"), "__ARRAY_SINGLE_G[5]=( 9 )-__ARRAY_SINGLE_G[4]+1;"));
  EXPECT_EQ(generated("data1.txt"), "");
}

TEST(ArrayAlloc, OpenCountFixedByTheFirstRedim) {
  startdecl("opencount");
  compiler.line.statement.redimmode = 1;
  dim("a", "LONG", 0, "?");
  dim("a", "LONG", 0, "3 , 4");
  // The first REDIM with real bounds fixes the count at 2. It is stored apart for a later pass,
  // while arraydims stays -1 in this one, and a third count is refused all the same.
  EXPECT_EQ(compiler.tables.iduseddimensions[1], 2);
  EXPECT_EQ(compiler.tables.idtable[1].arraydims, -1);
  EXPECT_EQ(compileerrorof([] { dim("a", "LONG", 0, "1 , 2 , 3"); }),
            "Cannot change the number of elements an array has!");
  startdecl("opencount1");
  compiler.line.statement.redimmode = 1;
  dim("b", "LONG", 0, "?");
  dim("b", "LONG", 0, "7");
  // One dimension fits the eight words that a "?" descriptor gets, and arraydims becomes 1 at
  // once.
  EXPECT_EQ(compiler.tables.idtable[1].arraydims, 1);
}

TEST(ArrayAlloc, BoundsLayoutAndSplitting) {
  startdecl("layout");
  compiler.pass.lowerbounddefault = 1;
  // Empty bounds declare a plain variable, which a bound below uses.
  dim("n", "LONG", 0, "");
  // A TO without a lower bound takes the default, 1 in this test, and is left out of the layout.
  EXPECT_EQ(dim("a", "LONG", 0, "TO 10"), "a (10)");
  dim("f", "LONG", 0, "?");
  EXPECT_EQ(dim("b", "LONG", 0, "- 2 TO n * ( 1 + 2 ) , 3"), "b (-2 TO n * (1 + 2), 3)");
  compilerfilecloseall();
  std::string data = generated("maindata.txt");
  // The literal bound makes a static, so its set-up is in the main data. b names the variable n
  // and is allocated by its statement, in main.txt.
  EXPECT_TRUE(contains(data, "__ARRAY_LONG_A[4]= 1 ;"));
  std::string statements = generated("main.txt");
  EXPECT_TRUE(contains(statements, "__ARRAY_LONG_B[8]= -2 ;\n"));
  // The second dimension has no lower bound and takes the default of 1. Its multiplier is that of
  // the first dimension times its count.
  EXPECT_TRUE(contains(statements, "__ARRAY_LONG_B[4]= 1 ;\n__ARRAY_LONG_B[5]=( 3 )-__ARRAY_LONG_B[4]+1;\n"
                                   "__ARRAY_LONG_B[6]=__ARRAY_LONG_B[10]*__ARRAY_LONG_B[9];"));
}

TEST(ArrayAlloc, DebugTraceCountsTheDimensions) {
  startdecl("trace");
  compiler.debugmode = 1;
  openfragment(Fragment::Trace, compiler.mainmodule.tempfolder + "debug.txt", COMPILERFILE_OUTPUT);
  dim("a", "LONG", 0, "2 , 3");
  // Switched off before the file is read, as later tests use the same compiler object.
  compiler.debugmode = 0;
  std::string trace = closeandread("debug.txt");
  EXPECT_TRUE(contains(trace, "declarevariable called\n"));
  EXPECT_TRUE(contains(trace, "numelements count: 2 \n"));
}

// A bound that uses an array not declared yet declares it inside the outer
// declaration; the outer one still writes to its own files with its own state.
TEST(ArrayAlloc, NestedDeclarationInABoundLeavesTheOuterStateAlone) {
  startdecl("nested");
  enterroutine(2, "SUB_FOO");
  compiler.line.statement.staticdeclaration = 1;  // STATIC A(B(1)) AS LONG
  // b is not declared yet, so working out the bound declares it in the middle of a's declaration.
  // The two checks below look at state which that inner declaration could have changed.
  dim("a", "LONG", 0, "b ( 1 )");
  EXPECT_EQ(compiler.pass.declarefile, Fragment::Data);
  EXPECT_EQ(compiler.decl.routedtomain, 0);
  compiler.line.statement.staticdeclaration = 0;
  compiler.line.statement.redimmode = 1;
  int32 count = compiler.tables.idcount;
  EXPECT_EQ(dim("a", "LONG", 0, "c ( 2 )"), "a (c(2))");  // REDIM of the existing A
  EXPECT_EQ(compiler.tables.idcount, count + 1);          // only C is new
  EXPECT_EQ(compiler.decl.existingarray, 1 + 1);          // A, registered after B
  compilerfilecloseall();
  std::string global = generated("global.txt");
  // A STATIC array keeps its contents between calls, so its pointer is global and its set-up is in
  // the main data, although the name carries the routine's prefix.
  EXPECT_TRUE(contains(global, "ptrszint *_SUB_FOO_ARRAY_LONG_A=NULL;"));
  EXPECT_TRUE(contains(generated("maindata.txt"), "if (!_SUB_FOO_ARRAY_LONG_A){"));
  EXPECT_FALSE(contains(generated("data2.txt"), "ARRAY_LONG_A"));
  EXPECT_EQ(std::count(global.begin(), global.end(), '\n'), 2);  // A and B
  // The statement has no STATIC by then, so C is local and its pointer goes into the routine's own
  // data file.
  EXPECT_TRUE(contains(generated("data2.txt"), "ptrszint *_SUB_FOO_ARRAY_SINGLE_C=NULL;"));
}

// An array that a routine uses without declaring it: allocated by the routine's data
// code on every call, so a loop over its first use never meets error 10.
TEST(ArrayAlloc, ImplicitArrayOfARoutine) {
  startdecl("implicit");
  enterroutine(1, "SUB_FOO");
  compiler.line.statement.redimmode = 1;  // whatever the statement was
  compiler.line.statement.autoarrayflag = 1;
  dim("z", "!", 1, "10");
  // The flag serves one declaration and must be cleared by it, or the next array would be taken
  // for an implicit one.
  EXPECT_EQ(compiler.line.statement.autoarrayflag, 0);
  compilerfilecloseall();
  EXPECT_EQ(generated("main.txt"), "");
  std::string data = generated("data1.txt");
  // The descriptor has to be marked unallocated before the allocation code runs, because that code
  // first tests the flags in word 2.
  size_t unallocated = data.find("_SUB_FOO_ARRAY_SINGLE_Z[0]=(ptrszint)nothingvalue;");
  size_t allocation = data.find("_SUB_FOO_ARRAY_SINGLE_Z[0]=(ptrszint)calloc(");
  ASSERT_NE(unallocated, std::string::npos);
  ASSERT_NE(allocation, std::string::npos);
  EXPECT_LT(unallocated, allocation);
  // Although redimmode is 1, the code has the form of a DIM, which tests bit 8, and not that of a
  // REDIM, which releases the old data first.
  EXPECT_TRUE(contains(data, "if (_SUB_FOO_ARRAY_SINGLE_Z[2]&1){\nif ((_SUB_FOO_ARRAY_SINGLE_Z[2]&8)&&"));  // a DIM
  EXPECT_EQ(data.substr(data.size() - 4), "}\n}\n");
  // The release is in the routine's own file and not in mainfree.txt, to match the allocation in
  // its data code.
  EXPECT_TRUE(contains(generated("free1.txt"), "free((void*)(_SUB_FOO_ARRAY_SINGLE_Z[0]));"));
}

}  // namespace
