// ERASE: the descriptor code for each kind of array, the default-suffix search,
// the layout and the messages.
#include "tests/support/statement_record.h"
#include "declarations_test.h"

namespace {

// The tests register array records by hand, compile ERASE statements against them and compare the
// C++ text that results. array() stands in for a declaration, erase() returns the compile message,
// and code() reads back what was written to the Main fragment. Since the records are made
// directly, each test chooses the element type, dimension count and runtime name that the expected
// text depends on.
class EraseTest : public DeclarationTest {
 protected:
  void SetUp() override {
    DeclarationTest::SetUp();
    // Main is sent to a known file so that code() can read the generated text.
    openfragment(Fragment::Main, "main.txt", COMPILERFILE_OUTPUT);
  }
  // An array as the declaration would register it.
  static void array(const std::string &name, const std::string &suffix, int32 type, int16 dims,
                    const std::string &cname, int32 bytesize = 0) {
    // The order matters: resetid prepares the current record, the fields are filled in, and
    // registerid enters the record in the table.
    resetid();
    IdEntry &e = compiler.tables.currentrecord;
    e.lookupname = name;
    e.requiredsuffix = suffix;
    e.arrayelementtype = type;
    e.arraydims = dims;
    e.bytesize = bytesize;
    e.runtimename = cname;
    registerid();
  }
  std::string erase(const std::string &line, std::string *layout = nullptr) {
    auto s = statement(line);
    std::string l;
    std::string message = compileerrorof([&] { EXPECT_TRUE(compileas(compileerase, s.first, s.second, l)); });
    if (layout) *layout = blanks(l);
    return message;
  }
  static std::string code() {
    // The fragment is closed before the read so that its text is in the file, then opened again so
    // a later ERASE in the same test can still write.
    closefragment(Fragment::Main);
    std::string t = read_file("main.txt");
    openfragment(Fragment::Main, "main.txt", COMPILERFILE_OUTPUT);
    return t;
  }
};

}  // namespace

TEST_F(EraseTest, LongArrayOfTwoDimensions) {
  array("A", "&", TYPELONG - ISPOINTER, 2, "__ARRAY_LONG_A");
  std::string layout;
  ASSERT_EQ(erase("erase a&", &layout), "");
  EXPECT_EQ(layout, "ERASE A&");
  const std::string A = "__ARRAY_LONG_A";
  // If bit 2 of [2] is set, the memory stays and is zeroed: [5]*[9] elements of 4 bytes, so 3 by 5
  // would clear 60 bytes. Otherwise it is released, by cmem_dynamic_free if bit 4 is set and by
  // free if not. Then the bits in 9 (8 and 1) are cleared, and slots 4 to 6 and 8 to 10, one group
  // for each dimension, are reset.
  EXPECT_EQ(code(), "if (" + A + "[2]&1){\r\nif (" + A + "[2]&2){\r\n" + "memset((void*)(" + A + "[0]),0," + A +
                        "[5]*" + A + "[9]*4);\r\n}else{\r\n" + "if (" + A + "[2]&4){\r\ncmem_dynamic_free((uint8*)(" +
                        A + "[0]));\r\n}else{\r\n" + "free((void*)(" + A + "[0]));\r\n}\r\n" + A + "[2]&=~9;\r\n" + A +
                        "[4]=2147483647;\r\n" + A + "[5]=0;\r\n" + A + "[6]=0;\r\n" + A + "[8]=2147483647;\r\n" + A +
                        "[9]=0;\r\n" + A + "[10]=0;\r\n" + A + "[0]=(ptrszint)nothingvalue;\r\n}\r\n}\r\n");
}

TEST_F(EraseTest, StringArrayFreesEachString) {
  array("S", "$", TYPESTRING - ISPOINTER, 1, "__ARRAY_STRING_S");
  ASSERT_EQ(erase("ERASE s$"), "");
  const std::string S = "__ARRAY_STRING_S";
  // Each element is a pointer to a string, so a memset would lose them. The loop visits [5]-1 down
  // to 0; one branch sets the lengths to 0, the other frees each string before the table that
  // holds the pointers. Afterwards [0] points to nothingstring, not nothingvalue.
  EXPECT_EQ(code(), "if (" + S + "[2]&1){\r\nif (" + S + "[2]&2){\r\ntmp_long=" + S + "[5];\r\n" +
                        "while(tmp_long--){\r\n((vxs*)(((uint64*)(" + S + "[0]))[tmp_long]))->len=0;\r\n}\r\n" +
                        "}else{\r\ntmp_long=" + S + "[5];\r\nwhile(tmp_long--){\r\n" + "vxs_free((vxs*)(((uint64*)(" +
                        S + "[0]))[tmp_long]));\r\n}\r\nfree((void*)(" + S + "[0]));\r\n" + S + "[2]&=~9;\r\n" + S +
                        "[4]=2147483647;\r\n" + S + "[5]=0;\r\n" + S + "[6]=0;\r\n" + S +
                        "[0]=(ptrszint)&nothingstring;\r\n}\r\n}\r\n");
}

TEST_F(EraseTest, ElementSizes) {
  // The order gives the type numbers used below: flags is 1 and rec is 2. rec takes 4 bytes for
  // the LONG and 6 for the string, hence the factor 10.
  ASSERT_EQ(
      prepass({"TYPE flags", "f AS _BIT * 3", "END TYPE", "TYPE rec", "a AS LONG", "b AS STRING * 6", "END TYPE"}), "");
  struct Case {
    const char *name, *suffix;
    int32 type, bytesize;
    const char *clear;
  } cases[] = {
      {"F", "$20", TYPESTRING + ISFIXEDLENGTH - ISPOINTER, 20, "F[0]),0,F[5]*20);"},
      {"B", "`3", TYPEBIT + 2 - ISPOINTER, 0, "B[0]),0,B[5]*3/8+1);"},
      {"U", "", 1 + ISUDTTYPE, 0, "U[0]),0,U[5]*1);"},  // a 3-bit type takes a whole byte
      {"R", "", 2 + ISUDTTYPE, 0, "R[0]),0,R[5]*10);"},
      {"D", "#", TYPEDOUBLE - ISPOINTER, 0, "D[0]),0,D[5]*8);"},
  };
  for (const Case &c : cases) {
    // The name doubles as the runtime name to keep the expected text short. With -1 dimensions the
    // size uses [5] alone. For the bit array, 10 elements would give 10*3/8+1 = 4 bytes.
    array(c.name, c.suffix, c.type, -1, c.name, c.bytesize);
    ASSERT_EQ(erase(std::string("ERASE ") + c.name + c.suffix), "") << c.name;
    std::string text = code();
    EXPECT_NE(text.find(std::string("memset((void*)(") + c.clear), std::string::npos) << text;
  }
}

TEST_F(EraseTest, DefaultSuffixAndMessages) {
  // DEFINT makes % the default suffix for X, so a bare x must find X%; Y keeps the default "!".
  ASSERT_EQ(prepass({"DEFINT X"}), "");
  array("X", "%", TYPEINTEGER - ISPOINTER, 1, "__ARRAY_INTEGER_X");
  array("Y", "!", TYPESINGLE - ISPOINTER, 1, "__ARRAY_SINGLE_Y");
  std::string layout;
  EXPECT_EQ(erase("erase x, y!", &layout), "");
  EXPECT_EQ(layout, "ERASE X|, Y!");
  // Finding the code for y shows that the list is worked through past its first array.
  EXPECT_NE(code().find("__ARRAY_SINGLE_Y[2]&=~9;"), std::string::npos);
  EXPECT_EQ(erase("ERASE x%"), "");
  EXPECT_EQ(erase("ERASE y"), "");  // the default suffix finds y!
  EXPECT_EQ(erase("ERASE z%"), "Undefined array passed to ERASE");
  EXPECT_EQ(erase("ERASE x y"), "Expected ,");
  EXPECT_EQ(erase("ERASE x,"), "Expected , ...");
  auto s = statement("ERASE");
  std::string l;
  // A bare ERASE is not taken at all, so there is no message to compare.
  EXPECT_FALSE(compileas(compileerase, s.first, s.second, l));
}

TEST_F(EraseTest, OptionBase) {
  std::string layout;
  // erase() is tied to compileerase, so OPTION BASE needs its own runner through declarationcode.
  auto run = [&](const std::string &line) {
    auto s = statement(line);
    std::string l;
    std::string m = compileerrorof([&] { EXPECT_TRUE(declarationcode(s.first, s.second, l)) << line; });
    layout = blanks(l);
    return m;
  };
  EXPECT_EQ(run("option base 1"), "");
  EXPECT_EQ(layout, "OPTION BASE 1");
  EXPECT_EQ(compiler.pass.lowerbounddefault, 1);
  EXPECT_EQ(run("OPTION BASE 0"), "");
  // Going back from 1 to 0 shows that the value is written, not just left at its start.
  EXPECT_EQ(compiler.pass.lowerbounddefault, 0);
  EXPECT_EQ(run("OPTION BASE 2"), "Expected OPTION BASE 0 or 1");
  EXPECT_EQ(run("OPTION EXPLICIT"), "Expected OPTION BASE 0 or 1");
  EXPECT_EQ(run("OPTION BASE"), "Expected OPTION BASE 0 or 1");
}
