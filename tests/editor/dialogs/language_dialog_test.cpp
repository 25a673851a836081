// The Language dialog: the list as it opens, what OK maps and stores (only the
// two bytes of the index), and Cancel, Esc or a failed write changing nothing.
#include <filesystem>
#include <fstream>
#include <sstream>
#include "editor/harness/dialog_test.h"
#include "compiler/main/codepages.h"
#include "compiler/main/main.h"
#include "runtime/screen/fonts.h"

namespace {

using namespace keys;

class LanguageTest : public DialogTest {
 protected:
  std::string options;
  void SetUp() override {
    DialogTest::SetUp();
    fillcodepagetables();
    for (int i = 1; i <= 27; i++) {
      ed.link.codepagename[i] = compiler.mainmodule.codepagename[i];
      ed.link.codepagetable[i] = compiler.mainmodule.codepagedata[i];
    }
    ed.settings.codepage = 0;
    // The cast keeps the low byte of i * 7, so neighbouring bytes differ and a shifted write
    // shows. Bytes 1048 and 1049 start as 168 and 175, so storing a small index changes both.
    for (int i = 0; i < 1100; i++) options += (char)(i * 7);
    std::ofstream("internal/temp/options.bin", std::ios::binary) << options;
    // Every high code starts at one marker value, so a mapping that was applied by mistake can be
    // told from one left alone.
    for (int c = 128; c <= 255; c++) sub__mapunicode(0x41, c);
  }
  std::string stored() {
    std::ifstream in("internal/temp/options.bin", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static std::vector<std::string> downs(int n, std::vector<std::string> after) {
    std::vector<std::string> k(n, DOWN);
    k.insert(k.end(), after.begin(), after.end());
    return k;
  }
};

TEST_F(LanguageTest, OkMapsAndStoresTheIndex) {
  struct Case {
    int32 item;
    std::vector<std::pair<int, int>> points;
  } cases[] = {
      {19, {{128, 0x20AC}, {129, 0x2610}, {141, 0x2610}, {143, 0x2610}, {144, 0x2610}, {157, 0x2610}, {255, 0xFF}}},
      {16, {{128, 0x20AC}}},
      {26, {{128, 0x20AC}}},
      {27, {{128, 0x410}, {191, 0x44F}, {213, 0x2116}, {255, 0xA0}}},
      {1, {{255, 0xA0}, {128, 0xC7}}},
  };
  for (auto &c : cases) {
    dialogtextreset();
    // The list opens on the stored choice, or on item 1 when that is 0. The first case therefore
    // takes 18 DOWN keys to reach 19, and the next takes three UP keys back to 16; only one of the
    // two loops adds keys.
    int32 from = ed.settings.codepage ? ed.settings.codepage : 1;
    std::vector<std::string> k;
    for (int32 i = from; i < c.item; i++) k.push_back(DOWN);
    for (int32 i = from; i > c.item; i--) k.push_back(UP);
    k.push_back(ENTER);
    script(k);
    languagedialog(ed);
    EXPECT_EQ(ed.settings.codepage, c.item);
    for (auto &p : c.points) EXPECT_EQ(func__mapunicode(p.first), p.second) << c.item << " code " << p.first;
    // Starting again from the original bytes proves that the rest of the file survives each save.
    // The index is stored low byte first and stays below 256, so the second byte is 0.
    std::string want = options;
    want[1048] = (char)c.item, want[1049] = 0;
    EXPECT_EQ(stored(), want) << "item " << c.item;
  }
  // Items 16 and 26 give one table.
  for (int c = 128; c <= 255; c++)
    EXPECT_EQ(ed.link.codepagetable[16].substr(c * 8, 8), ed.link.codepagetable[26].substr(c * 8, 8));
}

TEST_F(LanguageTest, CancelAndEscChangeNothing) {
  // Both runs first move the highlight to item 19, so a choice kept by mistake would show.
  for (auto &k : std::vector<std::vector<std::string>>{downs(18, {ESC}), downs(18, {TAB, TAB, ENTER})}) {
    dialogtextreset();
    script(k);
    languagedialog(ed);
    EXPECT_EQ(ed.settings.codepage, 0);
    EXPECT_EQ(func__mapunicode(128), 0x41);
    EXPECT_EQ(stored(), options);
  }
  const std::string line = "Code-page for ASCII-UNICODE mapping: (Default: CP437)";
  EXPECT_EQ(shown(4, 6, 5 + (int32)line.size()), line);
  // Enter on OK confirms, and the list opens on the stored choice.
  dialogtextreset();
  script(downs(3, {TAB, ENTER}));
  languagedialog(ed);
  EXPECT_EQ(ed.settings.codepage, 4);
  dialogtextreset();
  // Enter alone gives 4 only if the list opened there; opening on the first item would store 1.
  script({ENTER});
  languagedialog(ed);
  EXPECT_EQ(ed.settings.codepage, 4);
}

TEST_F(LanguageTest, AFailedWriteLeavesTheCodePage) {
  ed.settings.codepage = 4;
  // Puts a real table in force first, so the mapping compared after the failure is that of item 4
  // and not the marker.
  applycodepage(ed);
  std::vector<int32> mapped;
  for (int c = 128; c <= 255; c++) mapped.push_back(func__mapunicode(c));
  std::filesystem::remove("internal/temp/options.bin");
  // A folder under the file's name makes opening it for writing fail, even for root.
  std::filesystem::create_directory("internal/temp/options.bin");
  dialogtextreset();
  script(downs(15, {ENTER}));
  EXPECT_THROW(languagedialog(ed), EditorRuntimeError);
  EXPECT_EQ(ed.settings.codepage, 4);
  for (int c = 128; c <= 255; c++) EXPECT_EQ(func__mapunicode(c), mapped[(size_t)(c - 128)]) << c;
  // The next setup writes a plain file under this name, which the folder would block.
  std::filesystem::remove("internal/temp/options.bin");
}

}  // namespace
