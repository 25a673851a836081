// COMMON across CHAIN: the save code in chain.txt and the restore code in
// inpchain.txt, for scalars when their COMMON statement compiles and for arrays
// in their own files at the end of the last pass.
#include "tests/compiler/main/main_test.h"

namespace {

class CommonChainTest : public ConsoleCompileTest {
 protected:
  // The per-array file that chain.txt includes (the first one).
  std::string arrayfile(const std::string &prefix) {
    // The array files have generated names, so the name is taken from the first matching include
    // in the list file. The offset 10 skips the text up to and including the opening quote. With
    // no include the result is empty, and every piece expected in it is reported as not found.
    std::string list = generatedtext(prefix + ".txt");
    size_t at = list.find("#include \"" + prefix);
    if (at == std::string::npos) return "";
    size_t start = at + 10, end = list.find('"', start);
    return generatedtext(list.substr(start, end - start));
  }
  void expectin(const std::string &text, const std::vector<std::string> &pieces) {
    // Pieces are looked for independently, so this proves presence but not order. A test that
    // depends on order must compare positions itself, as ScalarRecordsInDeclarationOrder does.
    for (const std::string &p : pieces) EXPECT_NE(text.find(p), std::string::npos) << p << "\nin " << text;
  }
};

TEST_F(CommonChainTest, NoCommonWritesNothing) {
  ASSERT_EQ(compile("PRINT 1\n"), "");
  EXPECT_EQ(generatedtext("chain.txt"), "");
  EXPECT_EQ(generatedtext("inpchain.txt"), "");
}

TEST_F(CommonChainTest, ScalarRecordsInDeclarationOrder) {
  // Sizes are written in bits: the two-byte a% gives 16 and the three-character f gives 24. The
  // length of b$ is known only at run time, so its size is computed from len. The three differ,
  // which lets the position checks below tell the records apart.
  ASSERT_EQ(compile("COMMON SHARED a%, b$, f AS STRING * 3\nPRINT a%\n"), "");
  std::string save = generatedtext("chain.txt"), restore = generatedtext("inpchain.txt");
  expectin(save, {"int32val=1;|sub_put(FF,NULL,byte_element((uint64)&int32val,4,byte_element_",
                  "int64val=16;|sub_put(FF,NULL,byte_element((uint64)&int64val,8,byte_element_",
                  "int64val=__STRING_B->len*8;", "int64val=24;",
                  "sub_put(FF,NULL,byte_element((uint64)__STRING_B->chr,__STRING_B->len,byte_element_"});
  EXPECT_LT(save.find("int64val=16;"), save.find("__STRING_B->len*8"));
  EXPECT_LT(save.find("__STRING_B->len*8"), save.find("int64val=24;"));
  // Each size is checked against the variable's own, a string's against the file.
  expectin(restore, {"if (int32val==1){|if (!chain_get(FF,&int64val,8)) return;|"
                     "if (!chain_check_size(FF,int64val,16)) return;|if (!chain_get_element(FF,byte_element(",
                     "if (!chain_check_size(FF,int64val,-1)) return;|tvxs=vxs_new(int64val>>3,1);|"
                     "vxs_set(__STRING_B,tvxs);",
                     "if (!chain_check_size(FF,int64val,24)) return;", "if (!chain_get_tag(FF,&int32val)) return;|}"});
  // The byte elements of the fragments are globals.
  expectin(generatedtext("global.txt"), {"byte_element_struct *byte_element_"});
}

TEST_F(CommonChainTest, ArrayOfKnownDimensions) {
  // COMMON leaves the dimensions open and the DIM supplies them, so the generated code can check
  // for exactly 2 dimensions. The LONG element appears as 32 bits in the size check but as 4 bytes
  // in the bounds check.
  ASSERT_EQ(compile("COMMON SHARED c() AS LONG\nDIM c(1 TO 3, 2) AS LONG\n"), "");
  // The contents are saved only if bit 0 of the array's element 2 is set, and the value 3 is
  // written first to say so. The restore code reads that kind and enters the same branch only for
  // 3, so the two sides must change together.
  expectin(arrayfile("chain"),
           {"int32val=2;", "if (__ARRAY_LONG_C[2]&1){|int32val=3;", "int64val=32;", "int32val=2;|sub_put(",
            "sub_put(FF,NULL,byte_element((uint64)(&(((int32*)(__ARRAY_LONG_C[0]))[0]))"});
  expectin(arrayfile("inpchain"),
           {"if (int32val==2){|if (!chain_get_kind(FF,&int32val,3)) return;|if (int32val==3){",
            "if (!chain_check_size(FF,int64val,32)) return;", "if (!chain_check_dims(FF,int32val,2)) return;",
            "if (!chain_check_bounds(FF,int64val,int64val2,&bytes,4)) return;",
            "*__INTEGER64____RESERVED_COMMON_LBOUND2=int64val;",
            "__ARRAY_LONG_C[8]=*__INTEGER64____RESERVED_COMMON_LBOUND1;", "if (new_error) return;",
            "if (!chain_get_element(FF,byte_element("});
}

TEST_F(CommonChainTest, StringArrayElementsOneByOne) {
  ASSERT_EQ(compile("COMMON s$()\nDIM s$(4)\n"), "");
  // String arrays carry the tag 4 where the LONG array has 2. The element count is the product of
  // upper minus lower bound plus one, so bounds 0 to 4 give 5. Each length is shifted left by 3
  // for the file and right by 3 on restore: 5 characters are stored as 40.
  expectin(arrayfile("chain"), {"int32val=4;", "bytes*=(int64val2-int64val+1);", "int64val=tvxs->len; int64val<<=3;"});
  expectin(arrayfile("inpchain"),
           {"if (!chain_check_bounds(FF,int64val,int64val2,&bytes,8)) return;",
            "if (!chain_check_size(FF,int64val,-1)) return;", "vxs_set(tvxs,vxs_new(int64val>>3,1));",
            "if (!chain_get(FF,(void*)tvxs->chr,int64val>>3)) return;"});
}

TEST_F(CommonChainTest, ArrayOfUnknownDimensionsIsHandedOnUnread) {
  ASSERT_EQ(compile("COMMON a()\n"), "");
  // The buffer's name is read from its declaration in global.txt, because both fragments must use
  // that same variable. The offset 14 skips "static uint8 *", and the name runs up to the equals
  // sign.
  std::string global = generatedtext("global.txt");
  size_t at = global.find("static uint8 *chainarraybuf");
  ASSERT_NE(at, std::string::npos) << global;
  std::string buffer = global.substr(at + 14, global.find("=", at) - at - 14);
  expectin(arrayfile("chain"), {"int32val=2;", "sub_put(FF,NULL,byte_element((uint64)" + buffer + ","});
  // With no DIM there is nothing to compare with, so -1 and -2 stand where the known array has its
  // dimension count and element size. chain_pass is given the address of the buffer that the save
  // code writes out again.
  expectin(arrayfile("inpchain"),
           {"if (!chain_check_dims(FF,int32val,-1)) return;", "if (!chain_check_size(FF,int64val,-2)) return;",
            "if (!chain_pass(FF,&" + buffer + ",&"});
}

}  // namespace
