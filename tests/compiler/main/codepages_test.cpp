// The code-page tables: their text form, the undefined bytes of each page, the
// exceptions, and the generator's output against the committed table.
#include "main_test.h"
#include <cstdio>
#include <map>
#include <set>

namespace {

// The code point of byte n in table k. Each byte has eight hex digits, so byte 128 starts at
// offset 1024, where "000000C7" gives 0xC7. The table must be filled: substr throws when n * 8
// lies past the end.
uint32 entry(int32 k, int n) {
  return (uint32)std::stoul(compiler.mainmodule.codepagedata[k].substr(n * 8, 8), nullptr, 16);
}

}  // namespace

class CodePageTest : public MainTest {
 protected:
  void SetUp() override {
    MainTest::SetUp();
    fillcodepagetables();
  }
};

TEST_F(CodePageTest, EveryTableIsHexText) {
  for (int32 k = 1; k <= 27; k++) {
    const std::string &d = compiler.mainmodule.codepagedata[k];
    // 256 bytes of eight digits make 2048. The test stops here on another size, since entry relies
    // on it.
    ASSERT_EQ(d.size(), 2048u) << k;
    EXPECT_EQ(d.find_first_not_of("0123456789ABCDEF"), std::string::npos) << k;
  }
  EXPECT_EQ(compiler.mainmodule.codepagename[1], "micsft_pc_cp437");
  EXPECT_EQ(compiler.mainmodule.codepagename[17], "micsft_windows_cp1250");
  EXPECT_EQ(compiler.mainmodule.codepagename[27], "MIK");
  EXPECT_EQ(compiler.mainmodule.codepagedata[1].substr(128 * 8, 8), "000000C7");
  EXPECT_EQ(entry(27, 255), 0xA0u);
  EXPECT_EQ(entry(27, 0xC0), 0x2514u);
  // This byte and 0xBF below lie as far apart as their code points: 0x410 + 0x3F is 0x44F.
  EXPECT_EQ(entry(27, 0x80), 0x410u);
  EXPECT_EQ(entry(27, 0xBF), 0x44Fu);
  EXPECT_EQ(entry(12, 255), 0u);
  EXPECT_EQ(entry(12, 0x25), 0x66Au);
  EXPECT_EQ(entry(19, 0x80), 0x20ACu);  // cp1252: the euro sign
  EXPECT_EQ(compiler.mainmodule.codepagedata[26], compiler.mainmodule.codepagedata[16]);
}

TEST_F(CodePageTest, UndefinedBytesAndLowerHalf) {
  // The bytes without a character, by table number; a table not listed here must have none.
  const std::map<int32, std::string> undefined = {
      {7, "D5 E7 F2"},
      {12, "9B 9C 9F A6 A7 FF"},
      {15, "80 81 82 83 84 85 87 93 94"},
      {16, "81 82 83 84 86 87 88 89 8A 8B 8C 8D 8E 8F 90 98 99 9A 9B 9C 9D 9E 9F DB DC DD DE FC FD FE FF"},
      {17, "81 83 88 90 98"},
      {18, "98"},
      {19, "81 8D 8F 90 9D"},
      {20, "81 88 8A 8C 8D 8E 8F 90 98 9A 9C 9D 9E 9F AA D2 FF"},
      {21, "81 8D 8E 8F 90 9D 9E"},
      {22, "81 8A 8C 8D 8E 8F 90 9A 9C 9D 9E 9F CA D9 DA DB DC DD DE DF FB FC FF"},
      {24, "81 83 88 8A 8C 90 98 9A 9C 9F A1 A5"},
      {25, "81 8A 8D 8E 8F 90 9A 9D 9E"},
      {26, "81 82 83 84 86 87 88 89 8A 8B 8C 8D 8E 8F 90 98 99 9A 9B 9C 9D 9E 9F DB DC DD DE FC FD FE FF"},
  };
  for (int32 k = 1; k <= 27; k++) {
    std::set<int> want;
    auto it = undefined.find(k);
    if (it != undefined.end()) {
      // Two digits and a space for each byte, hence steps of three; the last byte needs no space
      // after it.
      for (size_t p = 0; p < it->second.size(); p += 3) want.insert(std::stoi(it->second.substr(p, 2), nullptr, 16));
    }
    std::set<int> zero;
    // Starts at 1 because byte 0 has the code point 0, the same value that marks an undefined
    // byte.
    for (int n = 1; n < 256; n++) {
      if (entry(k, n) == 0) zero.insert(n);
    }
    EXPECT_EQ(zero, want) << "table " << k;
    EXPECT_EQ(entry(k, 0), 0u);
    for (int n = 1; n < 128; n++) {
      // Table 12 has 0x66A at this byte instead of the ASCII value.
      if (k == 12 && n == 0x25) continue;
      ASSERT_EQ(entry(k, n), (uint32)n) << "table " << k << " byte " << n;
    }
  }
}

TEST_F(CodePageTest, GeneratorMatchesTheCommittedTable) {
  if (system("python3 -c 'import codecs' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not present";
  std::string cmd = std::string("python3 '") + ZELV_SOURCE_DIR + "/tools/gen_codepages.py' --stdout";
  FILE *p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  // A generator that fails ends the test here, before its partial output is compared.
  ASSERT_EQ(pclose(p), 0);
  // Compared byte for byte, so a change to the generator that alters its output needs the
  // committed table written anew, and a hand edit of the table fails.
  EXPECT_EQ(out, read_file(std::string(ZELV_SOURCE_DIR) + "/compiler/main/codepage_tables.cpp"));
}
