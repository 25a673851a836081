// The first call's settings: options.bin created, completed and read with its
// range rules, keymap.txt parsed, the code page mapped, a font that cannot be
// loaded, and a settings file that cannot be read leaving a working editor.
#include "editor/harness/scripted_host.h"
#include <filesystem>
#include <fstream>
#include "runtime/runtime.h"
#include "tests/support/file_text.h"

namespace {

// Writes real options.bin and keymap.txt files, runs the editor's readers over them, and compares
// the Editor fields with the bytes left on disk, so a fallback made in memory can be told from a
// rewritten file. Records are built by optionsrecord from int16s, which stores each value low byte
// first: 1000 becomes E8 03 and -1 becomes FF FF. Tests of a single reader use the fixture's ed,
// which has already been started. The two tests of a failing start build their own Editor, whose
// host and temp folder must be set before editorsetup runs.
std::string int16s(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += (char)(uint8)v, s += (char)(uint8)(v >> 8);
  return s;
}

// A settings record of the given size: the fields given, defaults elsewhere.
std::string optionsrecord(size_t size, std::initializer_list<int> first6, const std::string &font = DEFAULTFONTFILE,
                          int rowheight = 21, int codepage = 0, int undolimit = 100) {
  std::string s = int16s(first6);
  std::string f = font;
  // The font name fills a fixed 1,024-byte field, so the row height always begins at byte offset
  // 1036.
  f.resize(1024, ' ');
  s += f + int16s({rowheight, 1, 1, 1}) + std::string("\x07\x00\x00\x00", 4) + int16s({codepage});
  // The undo limit takes four bytes, of which two are filled here. They end the full record: 12 +
  // 1024 + 8 + 4 + 2 + 4 = 1054.
  s += std::string(1, (char)undolimit) + std::string(1, (char)(undolimit >> 8)) + std::string(2, '\0');
  // A smaller size cuts fields off the end: 1050 drops the undo limit, 1048 the code page as well.
  s.resize(size, '\0');
  return s;
}

const char *const OPTIONS = "internal/temp/options.bin";

class SettingsTest : public EditorTest {};

TEST_F(SettingsTest, MissingOptionsGiveTheDefaultRecord) {
  // The fixture's own start has already created the file, so nothing is called here first.
  std::string s = read_file(OPTIONS);
  // This has to stop the test on a mismatch, because substr throws when its offset lies past the
  // end.
  ASSERT_EQ(s.size(), 1054u);
  EXPECT_EQ(s.substr(0, 12), int16s({1, 1, 4, 80, 25, 0}));
  const std::string font = DEFAULTFONTFILE;
  EXPECT_EQ(s.substr(12, font.size()), font);
  EXPECT_EQ(s.substr(12 + font.size(), 1024 - font.size()), std::string(1024 - font.size(), ' '));
  EXPECT_EQ(s.substr(1036, 8), int16s({21, 1, 1, 0}));  // automatic apply off
  EXPECT_EQ(s.substr(1048, 6), int16s({0, 100, 0}));
  EXPECT_EQ(ed.settings.editorwidth, 80);
  EXPECT_EQ(ed.settings.editorheight, 25);
  EXPECT_EQ(ed.settings.autospacing, 1);
  EXPECT_EQ(ed.settings.autoindent, 1);
  EXPECT_EQ(ed.settings.indentsize, 4);
  EXPECT_EQ(ed.settings.customfont, 0);
  EXPECT_EQ(ed.settings.codepage, 0);
  EXPECT_EQ(ed.settings.undolimit, 100);
  EXPECT_FALSE(std::filesystem::exists("keymap.txt")) << "an empty key map does not survive the start";
}

TEST_F(SettingsTest, StoredValuesAreKeptWithinTheirRangesInMemoryOnly) {
  struct Case {
    std::initializer_list<int> first6;
    int rowheight, codepage, undolimit;
    int autospacing, indentsize, width, height, fontrowheight, wantcodepage, wantlimit;
  };
  // A value outside its range becomes the default, not the nearest limit: width 1001 gives 80, not
  // 1000. The rows test both sides of each limit: indent 0 to 64, width 80 to 1000, height 25 to
  // 1000, row height 8 to 100, code page 0 to 27 and undo limit 10 to 2000.
  const Case cases[] = {
      {{5, 1, -1, 79, 24, 0}, 7, 28, 9, 1, 4, 80, 25, 21, 0, 100},
      {{0, 1, 0, 1000, 1000, 0}, 100, 27, 2000, 0, 0, 1000, 1000, 100, 27, 2000},
      {{1, 1, 65, 1001, 1001, 0}, 101, -1, 2001, 1, 4, 80, 25, 21, 0, 100},
      {{1, 1, 64, 80, 25, 0}, 8, 1, 10, 1, 64, 80, 25, 8, 1, 10},
  };
  for (const Case &c : cases) {
    std::string stored = optionsrecord(1054, c.first6, "c:\\f.ttf", c.rowheight, c.codepage, c.undolimit);
    write_file(OPTIONS, stored);
    readoptions(ed);
    SCOPED_TRACE(c.width);
    EXPECT_EQ(ed.settings.autospacing, c.autospacing);
    EXPECT_EQ(ed.settings.indentsize, c.indentsize);
    EXPECT_EQ(ed.settings.editorwidth, c.width);
    EXPECT_EQ(ed.settings.editorheight, c.height);
    EXPECT_EQ(ed.settings.fontrowheight, c.fontrowheight);
    EXPECT_EQ(ed.settings.codepage, c.wantcodepage);
    EXPECT_EQ(ed.settings.undolimit, c.wantlimit);
    EXPECT_EQ(read_file(OPTIONS), stored) << "the file keeps what it holds";
  }
}

TEST_F(SettingsTest, ShortRecordsAreCompletedAtTheirThresholds) {
  // 1,048 bytes: the stored fields stay, code page and undo limit are added.
  std::string stored = optionsrecord(1048, {0, 0, 2, 100, 30, 0});
  write_file(OPTIONS, stored);
  readoptions(ed);
  std::string s = read_file(OPTIONS);
  // The six added bytes are the code page 0 and the four-byte undo limit 100, which bring 1,048 to
  // 1,054.
  EXPECT_EQ(s, stored + int16s({0, 100, 0}));
  EXPECT_EQ(ed.settings.editorwidth, 100);
  EXPECT_EQ(ed.settings.indentsize, 2);
  EXPECT_EQ(ed.settings.autospacing, 0);
  // 1,050 bytes: only the undo limit is added.
  write_file(OPTIONS, optionsrecord(1050, {1, 1, 4, 80, 25, 0}, "x", 21, 5));
  readoptions(ed);
  EXPECT_EQ(read_file(OPTIONS).size(), 1054u);
  EXPECT_EQ(ed.settings.codepage, 5);
  // 1,047 bytes: rewritten with the defaults.
  write_file(OPTIONS, optionsrecord(1047, {0, 0, 2, 100, 30, 0}));
  readoptions(ed);
  EXPECT_EQ(ed.settings.editorwidth, 80);
  EXPECT_EQ(read_file(OPTIONS).substr(0, 12), int16s({1, 1, 4, 80, 25, 0}));
}

TEST_F(SettingsTest, FontFileLosesOnlyTrailingSpaces) {
  // The two spaces after the name merge with the field's padding and cannot be told from it, while
  // the leading ones survive.
  write_file(OPTIONS, optionsrecord(1054, {1, 1, 4, 80, 25, 0}, "  my font.ttf  "));
  readoptions(ed);
  EXPECT_EQ(ed.settings.fontfile, "  my font.ttf");
}

TEST_F(SettingsTest, KeyMapRules) {
  struct Case {
    const char *file;
    std::vector<std::string> keys;
    std::vector<int> codes;
  };
  // Keys and codes end up as single bytes: 300 becomes 44 (300 - 256) and -1 becomes 255. A line
  // without "=" still makes a rule, with code 0, and an empty line makes none.
  const Case cases[] = {
      {"29,30=1\r\n\r\n", {"\x1d\x1e"}, {1}},
      {"300=65\n", {","}, {65}},   // key 44
      {"30,31\n", {"\x1e"}, {0}},  // digits without a separator are ignored
      {"-1=300\n99999999999,2=1e30\n", {"\xff", std::string("\xff\x02")}, {44, 255}},
      {"2.5=97.5\n", {"\x02"}, {98}},  // halves to the even neighbour
      {"1=2=3\n", {"\x01"}, {2}},      // the rule ends at its first "="
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file);
    write_file("keymap.txt", c.file);
    readkeymap(ed);
    ASSERT_EQ(ed.keys.keymapcount, (int32)c.keys.size());
    for (size_t k = 0; k < c.keys.size(); k++) {
      // The key map arrays count from 1, so rule k of the case is at k + 1.
      EXPECT_EQ(ed.keys.keymapkeys[k + 1], c.keys[k]);
      EXPECT_EQ(ed.keys.keymapcode[k + 1], c.codes[k]);
      EXPECT_EQ(ed.keys.keymapfired[k + 1], 0);
    }
  }
}

TEST_F(SettingsTest, CodePageMapsTheUpperHalfWithABoxForGaps) {
  std::string table;
  char entry[9];
  for (int c = 0; c < 256; c++) {
    // Each entry is eight hex digits, so character c starts at offset 8 * c. Entries 200 to 209
    // are zero and form the gap that 205 is tested in.
    snprintf(entry, sizeof entry, "%08X", c >= 200 && c < 210 ? 0 : 0x400 + c);
    table += entry;
  }
  ed.link.codepagetable[16] = table;
  ed.settings.codepage = 16;
  applycodepage(ed);
  EXPECT_EQ(func__mapunicode(128), 0x400 + 128);
  EXPECT_EQ(func__mapunicode(255), 0x400 + 255);
  EXPECT_EQ(func__mapunicode(205), 9744);
  EXPECT_NE(func__mapunicode(127), 0x400 + 127) << "the lower half keeps its map";
}

TEST_F(SettingsTest, FontThatCannotLoadFallsBackWithoutRewritingTheFile) {
  std::string stored = optionsrecord(1054, {1, 1, 4, 80, 25, 1}, "/no/such/font.ttf", 30);
  write_file(OPTIONS, stored);
  readoptions(ed);
  // Reading the record does not test the font, so the fallback checked below must come from
  // applyscreensize.
  ASSERT_EQ(ed.settings.customfont, 1);
  applyscreensize(ed);
  EXPECT_EQ(ed.settings.customfont, 0);
  EXPECT_EQ(ed.settings.fontfile, DEFAULTFONTFILE);
  EXPECT_EQ(ed.settings.fontrowheight, 21);
  EXPECT_EQ(read_file(OPTIONS), stored);
}

TEST_F(SettingsTest, UnreadableSettingsStillLeaveABufferAndAScreen) {
  std::filesystem::remove(OPTIONS);
  std::filesystem::create_directory(OPTIONS);  // cannot be opened as a file
  // With a file inside, the directory can only be cleared by remove_all; a plain remove would
  // fail.
  write_file(OPTIONS + std::string("/x"), "");
  Editor fresh;
  fresh.host = &host;
  fresh.link.tempfolder = "./internal/temp/";
  // The error still reaches the caller, but only after the setup has left the usable state checked
  // below.
  EXPECT_THROW(editorsetup(fresh), EditorRuntimeError);
  std::filesystem::remove_all(OPTIONS);
  EXPECT_EQ(fresh.editorsetupdone, 1);
  EXPECT_EQ(fresh.text.linecount, 1);
  EXPECT_EQ(fresh.program.textchanged, 1);
  EXPECT_EQ(fresh.settings.editorwidth, 80);
  EXPECT_EQ(fresh.settings.undolimit, 100);
  EXPECT_EQ(rowtext(1, 1, 9), "   File  ");
  EXPECT_EQ(rowtext(21, 36, 43), " Status ");
  EXPECT_NE(file_number_used(150), 1) << "file 150 is closed again";
}

}  // namespace

namespace {

// A host whose screen cannot be made larger than 80 x 25.
class SmallScreenHost : public ScriptedHost {
 public:
  void width(int32 columns, int32 rows) override {
    // Requests up to 80 x 25 still go to the base class, so the fallback size succeeds on the same
    // host.
    if (columns > 80 || rows > 25) editorerror(7);
    ScriptedHost::width(columns, rows);
  }
};

TEST_F(SettingsTest, ScreenThatCannotBeMadeFallsBackToTheStandardSize) {
  SmallScreenHost small;
  Editor fresh;
  fresh.host = &small;
  fresh.link.tempfolder = "./internal/temp/";
  write_file(OPTIONS, optionsrecord(1054, {1, 1, 4, 1000, 1000, 0}));
  editorsetup(fresh);
  EXPECT_EQ(fresh.settings.editorwidth, 80);
  EXPECT_EQ(fresh.settings.editorheight, 25);
  // Width and height are the fourth and fifth 16-bit fields, hence four bytes from offset 6.
  EXPECT_EQ(read_file(OPTIONS).substr(6, 4), int16s({1000, 1000})) << "the stored size stays";
  EXPECT_EQ(rowtext(25, 1, 1), " ");
  EXPECT_EQ(rowtext(21, 36, 43), " Status ");
}

}  // namespace
