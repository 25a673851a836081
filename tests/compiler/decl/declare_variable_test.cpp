// declarevariable: the generated declaration, allocation and release text of every scalar type,
// the records it registers, its errors, STATIC routing and parameters.
#include "decl_test.h"

namespace {

// One declaration and everything it must produce. The texts are compared character by character,
// so a change in the emitted code, even in the order of two statements, has to be repeated in the
// table.
struct ScalarCase {
  // Either type words such as LONG, used with mode 0, or a type symbol such as &, used with mode
  // 1.
  const char *type;
  int32 mode;
  // 1 asks for conventional memory before the declaration is made. Bit types are placed there even
  // when this is 0, as their rows show.
  int32 cmem;
  const char *declaration;  // the declaration file's line
  const char *data;         // file 13
  const char *release;      // file 19
  // The whole type value with its flags, so a row in conventional memory adds
  // ISINCONVENTIONALMEMORY to the plain type.
  int32 vartype;
  // The type symbol as stored in the record. "%%" is literally two percent signs, not a printf
  // escape. For a fixed-length string the digits after $ are also the expected byte size.
  const char *suffix;
};

// Conventional memory is handed out downwards from cmem_sp: the size is subtracted and the result
// rounded down to the alignment. From 1000, a _FLOAT of 32 bytes on a border of 16 gives 968 and
// then 960. Falling below vxs_cmem_sp raises error 257. Fixed-length strings are not rounded. Bit
// variables take 4 bytes up to 32 bits and 8 bytes from 33 bits on, and _UNSIGNED has no effect on
// STRING.
const ScalarCase scalarcases[] = {
    {"LONG", 0, 0, "int32 *__LONG_X=NULL;\n",
     "if(__LONG_X==NULL){\n__LONG_X=(int32*)mem_static_malloc(4);\n*__LONG_X=0;\n}\n", "", TYPELONG, "&"},
    {"&", 1, 0, "int32 *__LONG_X=NULL;\n",
     "if(__LONG_X==NULL){\n__LONG_X=(int32*)mem_static_malloc(4);\n*__LONG_X=0;\n}\n", "", TYPELONG, "&"},
    {"LONG", 0, 1, "int32 *__LONG_X=NULL;\n",
     "if(__LONG_X==NULL){\ncmem_sp=(cmem_sp-(4))&-4;\n__LONG_X=(int32*)(dblock+cmem_sp);\nif (cmem_sp<vxs_cmem_sp) "
     "error(257);\n"
     "*__LONG_X=0;\n}\n",
     "", TYPELONG + ISINCONVENTIONALMEMORY, "&"},
    {"_BYTE", 0, 0, "int8 *__BYTE_X=NULL;\n",
     "if(__BYTE_X==NULL){\n__BYTE_X=(int8*)mem_static_malloc(1);\n*__BYTE_X=0;\n}\n", "", TYPEBYTE, "%%"},
    {"_UNSIGNED _BYTE", 0, 0, "uint8 *__UBYTE_X=NULL;\n",
     "if(__UBYTE_X==NULL){\n__UBYTE_X=(uint8*)mem_static_malloc(1);\n*__UBYTE_X=0;\n}\n", "", TYPEUBYTE, "~%%"},
    {"INTEGER", 0, 0, "int16 *__INTEGER_X=NULL;\n",
     "if(__INTEGER_X==NULL){\n__INTEGER_X=(int16*)mem_static_malloc(2);\n*__INTEGER_X=0;\n}\n", "", TYPEINTEGER, "%"},
    {"~%", 1, 0, "uint16 *__UINTEGER_X=NULL;\n",
     "if(__UINTEGER_X==NULL){\n__UINTEGER_X=(uint16*)mem_static_malloc(2);\n*__UINTEGER_X=0;\n}\n", "", TYPEUINTEGER,
     "~%"},
    {"_UNSIGNED LONG", 0, 0, "uint32 *__ULONG_X=NULL;\n",
     "if(__ULONG_X==NULL){\n__ULONG_X=(uint32*)mem_static_malloc(4);\n*__ULONG_X=0;\n}\n", "", TYPEULONG, "~&"},
    {"_INTEGER64", 0, 1, "int64 *__INTEGER64_X=NULL;\n",
     "if(__INTEGER64_X==NULL){\ncmem_sp=(cmem_sp-(8))&-8;\n__INTEGER64_X=(int64*)(dblock+cmem_sp);\n"
     "if (cmem_sp<vxs_cmem_sp) error(257);\n*__INTEGER64_X=0;\n}\n",
     "", TYPEINTEGER64 + ISINCONVENTIONALMEMORY, "&&"},
    {"~&&", 1, 0, "uint64 *__UINTEGER64_X=NULL;\n",
     "if(__UINTEGER64_X==NULL){\n__UINTEGER64_X=(uint64*)mem_static_malloc(8);\n*__UINTEGER64_X=0;\n}\n", "",
     TYPEUINTEGER64, "~&&"},
    {"_OFFSET", 0, 0, "ptrszint *__OFFSET_X=NULL;\n",
     "if(__OFFSET_X==NULL){\n__OFFSET_X=(ptrszint*)mem_static_malloc(8);\n*__OFFSET_X=0;\n}\n", "",
     ISOFFSETTYPE + ISPOINTER + 64, "%&"},
    {"_UNSIGNED _OFFSET", 0, 0, "uptrszint *__UOFFSET_X=NULL;\n",
     "if(__UOFFSET_X==NULL){\n__UOFFSET_X=(uptrszint*)mem_static_malloc(8);\n*__UOFFSET_X=0;\n}\n", "",
     ISOFFSETTYPE + ISPOINTER + ISUNSIGNED + 64, "~%&"},
    {"SINGLE", 0, 0, "float *__SINGLE_X=NULL;\n",
     "if(__SINGLE_X==NULL){\n__SINGLE_X=(float*)mem_static_malloc(4);\n*__SINGLE_X=0;\n}\n", "", TYPESINGLE, "!"},
    {"#", 1, 0, "double *__DOUBLE_X=NULL;\n",
     "if(__DOUBLE_X==NULL){\n__DOUBLE_X=(double*)mem_static_malloc(8);\n*__DOUBLE_X=0;\n}\n", "", TYPEDOUBLE, "#"},
    {"_FLOAT", 0, 1, "long double *__FLOAT_X=NULL;\n",
     "if(__FLOAT_X==NULL){\ncmem_sp=(cmem_sp-(32))&-16;\n__FLOAT_X=(long double*)(dblock+cmem_sp);\n"
     "if (cmem_sp<vxs_cmem_sp) error(257);\n*__FLOAT_X=0;\n}\n",
     "", TYPEFLOAT + ISINCONVENTIONALMEMORY, "##"},
    {"##", 1, 0, "long double *__FLOAT_X=NULL;\n",
     "if(__FLOAT_X==NULL){\n__FLOAT_X=(long double*)mem_static_malloc(32);\n*__FLOAT_X=0;\n}\n", "", TYPEFLOAT, "##"},
    {"STRING", 0, 0, "vxs *__STRING_X=NULL;\n", "if (!__STRING_X)__STRING_X=vxs_new(0,0);\n", "vxs_free(__STRING_X);\n",
     TYPESTRING, "$"},
    {"_UNSIGNED STRING", 0, 0, "vxs *__STRING_X=NULL;\n", "if (!__STRING_X)__STRING_X=vxs_new(0,0);\n",
     "vxs_free(__STRING_X);\n", TYPESTRING, "$"},
    {"$", 1, 1, "vxs *__STRING_X=NULL;\n", "if (!__STRING_X)__STRING_X=vxs_new_cmem(0,0);\n", "vxs_free(__STRING_X);\n",
     TYPESTRING + ISINCONVENTIONALMEMORY, "$"},
    {"STRING * 10", 0, 0, "vxs *__STRING10_X=NULL;\n",
     "if(__STRING10_X==NULL){\n__STRING10_X=vxs_new_fixed((uint8*)mem_static_malloc(10),10,0);\n"
     "memset(__STRING10_X->chr,0,10);\n}\n",
     "vxs_free(__STRING10_X);\n", TYPESTRING + ISFIXEDLENGTH, "$10"},
    {"$7", 1, 1, "vxs *__STRING7_X=NULL;\n",
     "if(__STRING7_X==NULL){\ncmem_sp-=7;\nif (cmem_sp<vxs_cmem_sp) error(257);\n"
     "__STRING7_X=vxs_new_fixed((uint8*)(dblock+cmem_sp),7,0);\nmemset(__STRING7_X->chr,0,7);\n}\n",
     "vxs_free(__STRING7_X);\n", TYPESTRING + ISFIXEDLENGTH + ISINCONVENTIONALMEMORY, "$7"},
    {"_BIT", 0, 0, "int32 *__BIT1_X=NULL;\n",
     "if(__BIT1_X==NULL){\ncmem_sp=(cmem_sp-(4))&-4;\nif (cmem_sp<vxs_cmem_sp) "
     "error(257);\n__BIT1_X=(int32*)(dblock+cmem_sp);\n"
     "*__BIT1_X=0;\n}\n",
     "", ISPOINTER + ISBITALIGNED + ISINCONVENTIONALMEMORY + 1, "`1"},
    {"`", 1, 0, "int32 *__BIT1_X=NULL;\n",
     "if(__BIT1_X==NULL){\ncmem_sp=(cmem_sp-(4))&-4;\nif (cmem_sp<vxs_cmem_sp) "
     "error(257);\n__BIT1_X=(int32*)(dblock+cmem_sp);\n"
     "*__BIT1_X=0;\n}\n",
     "", ISPOINTER + ISBITALIGNED + ISINCONVENTIONALMEMORY + 1, "`1"},
    {"_UNSIGNED _BIT * 3", 0, 0, "uint32 *__UBIT3_X=NULL;\n",
     "if(__UBIT3_X==NULL){\ncmem_sp=(cmem_sp-(4))&-4;\nif (cmem_sp<vxs_cmem_sp) "
     "error(257);\n__UBIT3_X=(uint32*)(dblock+cmem_sp);\n"
     "*__UBIT3_X=0;\n}\n",
     "", ISPOINTER + ISBITALIGNED + ISINCONVENTIONALMEMORY + ISUNSIGNED + 3, "~`3"},
    {"_BIT * 32", 0, 0, "int32 *__BIT32_X=NULL;\n",
     "if(__BIT32_X==NULL){\ncmem_sp=(cmem_sp-(4))&-4;\nif (cmem_sp<vxs_cmem_sp) "
     "error(257);\n__BIT32_X=(int32*)(dblock+cmem_sp);\n"
     "*__BIT32_X=0;\n}\n",
     "", ISPOINTER + ISBITALIGNED + ISINCONVENTIONALMEMORY + 32, "`32"},
    {"`33", 1, 0, "int64 *__BIT33_X=NULL;\n",
     "if(__BIT33_X==NULL){\ncmem_sp=(cmem_sp-(8))&-8;\nif (cmem_sp<vxs_cmem_sp) "
     "error(257);\n__BIT33_X=(int64*)(dblock+cmem_sp);\n"
     "*__BIT33_X=0;\n}\n",
     "", ISPOINTER + ISBITALIGNED + ISINCONVENTIONALMEMORY + 33, "`33"},
    {"_BIT * 56", 0, 0, "int64 *__BIT56_X=NULL;\n",
     "if(__BIT56_X==NULL){\ncmem_sp=(cmem_sp-(8))&-8;\nif (cmem_sp<vxs_cmem_sp) "
     "error(257);\n__BIT56_X=(int64*)(dblock+cmem_sp);\n"
     "*__BIT56_X=0;\n}\n",
     "", ISPOINTER + ISBITALIGNED + ISINCONVENTIONALMEMORY + 56, "`56"},
};

TEST(Dim2, ScalarsOfEveryTypeAtMainLevel) {
  for (const ScalarCase &c : scalarcases) {
    // A fresh compile for each row empties the files and starts the numbering again, so x is
    // always entry 1.
    startdecl("scalars");
    // Has to be set before dim, since the choice of memory is already part of the text that the
    // declaration writes.
    if (c.cmem) compiler.tables.idneedscmem[1] = 1;
    std::string layout = dim("x", c.type, c.mode);
    compilerfilecloseall();
    SCOPED_TRACE(c.type);
    EXPECT_EQ(generated("global.txt"), c.declaration);
    EXPECT_EQ(generated("maindata.txt"), c.data);
    EXPECT_EQ(generated("mainfree.txt"), c.release);
    // A scalar leaves no statement code at the place of its DIM; its storage is set up by the data
    // file alone.
    EXPECT_EQ(generated("main.txt"), "");
    EXPECT_EQ(layout, "x");
    // The checks below read entry 1, so the test stops here if it was not registered.
    ASSERT_EQ(compiler.tables.idcount, 1);
    const IdEntry &r = compiler.tables.idtable[1];
    EXPECT_EQ(r.vartype, c.vartype);
    EXPECT_EQ(r.arrayelementtype, 0);
    // The display name keeps the spelling of the source, while the lookup name is in upper case.
    EXPECT_EQ(r.displayname, "x");
    EXPECT_EQ(r.lookupname, "X");
    // A type given in words leaves the symbol optional on later uses of the name; a type given by
    // symbol makes it required. Just one of the two fields is filled.
    EXPECT_EQ(r.optionalsuffix, c.mode == 0 ? c.suffix : "");
    EXPECT_EQ(r.requiredsuffix, c.mode == 1 ? c.suffix : "");
    EXPECT_EQ(r.runtimename, "");
    // Only fixed-length strings record a size here. The + 1 skips the $, so "$10" gives 10.
    EXPECT_EQ(r.bytesize, (c.vartype & ISFIXEDLENGTH) ? std::atoi(c.suffix + 1) : 0);
    EXPECT_EQ(compiler.tables.currentrecordindex, 1);
  }
}

// Inside a routine the declaration and its setup share one file, data3.txt, whereas at main level
// the declaration goes to global.txt. The routine name becomes part of each variable name:
// _SUB_FOO_LONG_X here, but __LONG_X at main level, where that part is empty.
TEST(Dim2, ScalarsInsideARoutineUseItsFilesAndScope) {
  startdecl("routine");
  enterroutine(3, "SUB_FOO");
  dim("X", "LONG");
  dim("B", "_UNSIGNED _BYTE");
  dim("S", "STRING");
  compilerfilecloseall();
  EXPECT_EQ(generated("data3.txt"),
            "int32 *_SUB_FOO_LONG_X=NULL;\nif(_SUB_FOO_LONG_X==NULL){\n_SUB_FOO_LONG_X=(int32*)mem_static_malloc(4);\n"
            "*_SUB_FOO_LONG_X=0;\n}\nuint8 *_SUB_FOO_UBYTE_B=NULL;\nif(_SUB_FOO_UBYTE_B==NULL){\n"
            "_SUB_FOO_UBYTE_B=(uint8*)mem_static_malloc(1);\n*_SUB_FOO_UBYTE_B=0;\n}\n"
            "vxs *_SUB_FOO_STRING_S=NULL;\nif (!_SUB_FOO_STRING_S)_SUB_FOO_STRING_S=vxs_new(0,0);\n");
  // Only the string has release code; the numbers come from mem_static_malloc and get none.
  EXPECT_EQ(generated("free3.txt"), "vxs_free(_SUB_FOO_STRING_S);\n");
  EXPECT_EQ(generated("global.txt"), "");
  EXPECT_EQ(compiler.tables.idtable[1].ownername, "SUB_FOO");
}

TEST(Dim2, OffsetFollowsTheTargetWordSize) {
  startdecl("offset32");
  // The word size has to be set before the declaration, because it decides both the 4 bytes in the
  // emitted text and the 32 in the type value; the 64-bit row in scalarcases has 8 and 64.
  settargetbits(32);
  dim("P", "_OFFSET");
  compilerfilecloseall();
  EXPECT_EQ(generated("maindata.txt"), "if(__OFFSET_P==NULL){\n__OFFSET_P=(ptrszint*)mem_static_malloc(4);\n"
                                       "*__OFFSET_P=0;\n}\n");
  EXPECT_EQ(compiler.tables.idtable[1].vartype, ISOFFSETTYPE + ISPOINTER + 32);
}

// A TYPE of 96 bits, one of 12 bits of bit fields only.
void definetypes() {
  // Types are numbered from 1, so POINT is 1 and FLAGS is 2, and slot 0 of each table is a filler.
  // The tables are parallel and have to keep the same length.
  compiler.tables.udtcount = 2;
  compiler.tables.udtname = {"", "POINT", "FLAGS"};
  compiler.tables.udtdisplayname = {"", "Point", "Flags"};
  compiler.tables.udtbits = {0, 96, 12};
  compiler.tables.udtbytealigned = {0, 1, 0};
  compiler.tables.udtfirstelement = {0, 0, 0};
}

TEST(Dim2, UserTypeScalars) {
  startdecl("udt");
  // Comes after startdecl, which begins a fresh compile.
  definetypes();
  EXPECT_EQ(dim("p", "POINT"), "p");
  // The type was written as POINT, but the layout takes the spelling from the display names.
  EXPECT_EQ(compiler.line.statement.layouttypename, "Point");
  // q will be the second variable, so its mark goes to index 2; p and f stay outside conventional
  // memory.
  compiler.tables.idneedscmem[2] = 1;
  dim("q", "POINT");
  dim("f", "FLAGS");
  compilerfilecloseall();
  EXPECT_EQ(generated("global.txt"), "void *__UDT_P=NULL;\nvoid *__UDT_Q=NULL;\nvoid *__UDT_F=NULL;\n");
  // Sizes are bits rounded up to whole bytes: 96 bits give 12 bytes, and the 12 bits of FLAGS give
  // 2. In conventional memory the address is rounded down to a multiple of 8, so from 1000 the 12
  // bytes of q start at 984 and not at 988.
  EXPECT_EQ(generated("maindata.txt"),
            "if(__UDT_P==NULL){\n__UDT_P=(void*)mem_static_malloc(12);\nmemset(__UDT_P,0,12);\n}\n"
            "if(__UDT_Q==NULL){\ncmem_sp=(cmem_sp-(12))&-8;\nif (cmem_sp<vxs_cmem_sp) "
            "error(257);\n__UDT_Q=(void*)(dblock+cmem_sp);\n"
            "memset(__UDT_Q,0,12);\n}\n"
            "if(__UDT_F==NULL){\n__UDT_F=(void*)mem_static_malloc(2);\nmemset(__UDT_F,0,2);\n}\n");
  EXPECT_EQ(generated("mainfree.txt"), "");
  // The number of the type is added to the flag, which is how a record tells POINT from FLAGS.
  EXPECT_EQ(compiler.tables.idtable[1].vartype, ISUDTTYPE + 1);
  EXPECT_EQ(compiler.tables.idtable[2].vartype, ISUDTTYPE + 1 + ISINCONVENTIONALMEMORY);
  EXPECT_EQ(compiler.tables.idtable[3].vartype, ISUDTTYPE + 2);
  // User types have no type symbol, so the suffix stays empty although the type was given in
  // words.
  EXPECT_EQ(compiler.tables.idtable[1].optionalsuffix, "");
}

TEST(Dim2, FixedLengthsFromConstants) {
  startdecl("constlength");
  // Adds one constant by pushing to each of the parallel tables, so that one index fits them all,
  // and then enters the name in the hash table with that index.
  auto constant = [](const std::string &name, int32 type, int64 i, long double real, int32 scope) {
    compiler.tables.constantscope.push_back(scope);
    compiler.tables.constantset.push_back(1);
    compiler.tables.constanttype.push_back(type);
    compiler.tables.constantint.push_back(i);
    compiler.tables.constantuint.push_back((uint64)i);
    compiler.tables.constantreal.push_back(real);
    compiler.tables.constantcasedname.push_back(name);
    compiler.tables.constanttext.push_back("");
    HashInsert(name, HASHFLAG_CONSTANT, int32(compiler.tables.constantscope.size() - 1));
  };
  constant("TEN", 64, 10, 0, 0);
  // The two halves show that a real constant is rounded to the nearest even number: 10.5 gives 10
  // and 11.5 gives 12.
  constant("HALF", ISFLOAT + 64, 0, 10.5L, 0);
  constant("UP", ISFLOAT + 64, 0, 11.5L, 0);
  // Belongs to scope 7 while the declarations are made at main level, so the lookup must act as if
  // the name did not exist.
  constant("OTHER", 64, 5, 0, 7);
  constant("TEN", 64, 20, 0, 0);  // the newest definition wins
  constant("ZERO", 64, 0, 0, 0);
  constant("NEG", 64, -3, 0, 0);
  constant("TEXT", ISSTRING, 0, 0, 0);
  constant("HUGE", 64, 9999999999LL, 0, 0);
  // A result that starts with $ is the suffix of a successful declaration; other results are error
  // messages. Literal numbers are limited to 10 digits before their value is looked at, so
  // 9999999999 fails for its value and 99999999999 for its length. 00 is refused as a number,
  // while 0 has a message of its own, and the blank after * is required.
  const struct {
    const char *type;
    const char *result;
  } cases[] = {
      {"STRING * TEN", "$20"},
      {"STRING * HALF", "$10"},
      {"STRING * UP", "$12"},
      {"STRING * OTHER", "Number/Constant expected after *"},
      {"STRING * ZERO", "STRING * out-of-range constant"},
      {"STRING * NEG", "STRING * out-of-range constant"},
      {"STRING * TEXT", "Expected STRING * numeric-constant"},
      {"STRING * HUGE", "STRING * length above 2147483647"},
      {"STRING * 2147483647", "$2147483647"},
      {"STRING * 2147483648", "STRING * length above 2147483647"},
      {"STRING * 9999999999", "STRING * length above 2147483647"},
      {"STRING * 99999999999", "Too many characters in number after *"},
      {"STRING * 0", "Cannot create a fixed string of length 0"},
      {"STRING * 00", "Number/Constant expected after *"},
      {"$0", "Cannot create a fixed string of length 0"},
      {"STRING *5", "Expected STRING * number/constant"},
  };
  int n = 0;
  for (auto &c : cases) {
    // All cases share one compile, so each needs a name of its own, S0, S1 and so on, to avoid
    // meeting the variable of an earlier case.
    std::string name = "S" + std::to_string(n++);
    std::string err = compileerrorof([&] { dim(name, c.type); });
    SCOPED_TRACE(c.type);
    if (c.result[0] == '$') {
      EXPECT_EQ(err, "");
      // Read from the current record and not by number, because the failing cases in between make
      // the entry number awkward to predict.
      EXPECT_EQ(compiler.tables.currentrecord.optionalsuffix, c.result);
      EXPECT_EQ(compiler.tables.currentrecord.bytesize, std::atoll(c.result + 1));
    } else {
      EXPECT_EQ(err, c.result);
    }
  }
}

TEST(Dim2, TypeTextErrors) {
  // The prefix _UNSIGNED is recognised together with the blank after it: with the blank the rest
  // of the type is missing, without it the word is an unknown type. Bit lengths may have two
  // digits, so 57 fails for its value and 100 for its length, and a leading zero as in 07 is
  // refused.
  const struct {
    const char *type;
    const char *message;
  } cases[] = {
      {"", "DIM2: No type specified!"},
      {"_UNSIGNED ", "Expected more type information after _UNSIGNED!"},
      {"_UNSIGNED SINGLE", "Type cannot be unsigned"},
      {"_UNSIGNED _FLOAT", "Type cannot be unsigned"},
      {"_UNSIGNED WIDGET", "Type cannot be unsigned"},
      {"_UNSIGNED", "Unknown type"},
      {"WIDGET", "Unknown type"},
      {"_BIT * 0", "Cannot create a bit variable of size 0 bits"},
      {"_BIT * 57", "Cannot create a bit variable of more than 56 bits"},
      {"_BIT * 100", "Too many characters in number after *"},
      {"_BIT * 07", "Number expected after *"},
      {"_BIT *3", "Expected _BIT * number"},
  };
  for (auto &c : cases) {
    startdecl("typeerrors");
    std::string name = "x";
    Elements bounds;
    LayoutBuilder layout;
    // Calls declarevariable directly, because dim works on a copy of the name and would hide the
    // change to it that is checked below.
    std::string err = compileerrorof([&] { declarevariable(name, c.type, 0, bounds, layout); });
    EXPECT_EQ(err, c.message) << c.type;
    EXPECT_EQ(name, "X") << "the name comes back in upper case also after an error";
    // A refused type must not leave a half-made entry behind.
    EXPECT_EQ(compiler.tables.idcount, 0);
  }
}

TEST(Dim2, StaticDeclarationsGoToTheMainFilesAndBack) {
  startdecl("static");
  enterroutine(2, "SUB_FOO");
  // Applies to the declarations that follow until it is cleared, so Y is static and Z is not.
  compiler.line.statement.staticdeclaration = 1;
  dim("Y", "DOUBLE");
  // The detour to the main files has to be undone before declarevariable returns; otherwise later
  // variables of the routine would be written there too.
  EXPECT_EQ(compiler.pass.declarefile, Fragment::Data);
  EXPECT_EQ(compiler.decl.routedtomain, 0);
  compiler.line.statement.staticdeclaration = 0;
  dim("Z", "INTEGER");
  compilerfilecloseall();
  // The name keeps the routine's prefix in the shared global file, so static variables of the same
  // name in two routines stay apart.
  EXPECT_EQ(generated("global.txt"), "double *_SUB_FOO_DOUBLE_Y=NULL;\n");
  // enterroutine has switched file 13 to data2.txt, so this text has to reach maindata.txt even
  // though that is no longer the open data file.
  EXPECT_EQ(
      generated("maindata.txt"),
      "if(_SUB_FOO_DOUBLE_Y==NULL){\n_SUB_FOO_DOUBLE_Y=(double*)mem_static_malloc(8);\n*_SUB_FOO_DOUBLE_Y=0;\n}\n");
  EXPECT_EQ(generated("data2.txt"), "int16 *_SUB_FOO_INTEGER_Z=NULL;\nif(_SUB_FOO_INTEGER_Z==NULL){\n"
                                    "_SUB_FOO_INTEGER_Z=(int16*)mem_static_malloc(2);\n*_SUB_FOO_INTEGER_Z=0;\n}\n");
  EXPECT_EQ(compiler.tables.idtable[1].staticflag, 1);
  EXPECT_EQ(compiler.tables.idtable[2].staticflag, 0);
}

TEST(Dim2, ParametersWriteNothingAndRecordTheirOwner) {
  startdecl("params");
  definetypes();
  enterroutine(1, "SUB_FOO");
  compiler.line.statement.paramdeclaration = 1;
  // An arbitrary owner number that has to come back in paramof of each entry.
  compiler.line.statement.paramowner = 40;
  // For an array parameter the bounds give the number of dimensions: "2" means two dimensions and
  // not an upper bound, and "?" means that the number is not known, stored as -1.
  const struct {
    const char *name, *type, *bounds;
    int32 dims;
  } cases[] = {{"A", "LONG", "", 0},       {"B", "POINT", "", 0},    {"C", "STRING", "", 0}, {"D", "_BIT * 5", "", 0},
               {"E", "STRING * 4", "", 0}, {"F", "DOUBLE", "?", -1}, {"G", "STRING", "2", 2}};
  // Positions count from 1. As the parameters are also the first entries of the table, entry i has
  // position i.
  int16 position = 1;
  for (auto &c : cases) {
    compiler.line.statement.paramindex = position++;
    dim(c.name, c.type, 0, c.bounds);
  }
  compilerfilecloseall();
  // A parameter gets neither storage nor release code in the routine, whatever its type, so the
  // files stay empty.
  EXPECT_EQ(generated("data1.txt"), "");
  EXPECT_EQ(generated("free1.txt"), "");
  EXPECT_EQ(generated("main.txt"), "");
  EXPECT_EQ(generated("global.txt"), "");
  for (int32 i = 1; i <= 7; i++) {
    const IdEntry &r = compiler.tables.idtable[i];
    EXPECT_EQ(r.paramof, 40);
    EXPECT_EQ(r.parampos, i);
    if (cases[i - 1].dims) {
      EXPECT_EQ(r.arraydims, cases[i - 1].dims);
      // The array's own owner and position are recorded only while the number of dimensions is
      // open, as for F; G has a known number and keeps 0 in both.
      EXPECT_EQ(r.arrayparamof, cases[i - 1].dims == -1 ? 40 : 0);
      EXPECT_EQ(r.arrayparampos, cases[i - 1].dims == -1 ? i : 0);
    }
  }
  // Array entries carry their full name in the generated code, with ARRAY before the element type,
  // while the scalars tested above leave this field empty.
  EXPECT_EQ(compiler.tables.idtable[7].runtimename, "_SUB_FOO_ARRAY_STRING_G");
}

}  // namespace
