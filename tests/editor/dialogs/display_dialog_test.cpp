// The Display dialog: its five fields stored at bytes 7 to 1038 of the settings
// file, the window size reported, and a custom TrueType font loaded, shown on
// every page and freed again; Cancel and a failed write change nothing.
#include <filesystem>
#include "option_dialog_test.h"
#include "runtime/screen/fonts.h"
#include "runtime/screen/images.h"

namespace {

using namespace keys;

const std::string MONO = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const std::string SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class DisplayDialogTest : public OptionDialogTest {
 protected:
  void SetUp() override {
    OptionDialogTest::SetUp();
    ed.settings.editorwidth = 80, ed.settings.editorheight = 25;
    ed.settings.customfont = 0, ed.settings.fontfile = "old.ttf", ed.settings.fontrowheight = 21,
    ed.settings.fonthandle = 0;
  }
  void TearDown() override {
    host.font(16);
    for (int32 f = 32; f < FONT_COUNT; f++)
      if (font_slot[f]) host.freefont(f);
  }
  // The editor as it starts with DejaVu Sans Mono at 21 pixels as its font.
  void usecustomfont() {
    ed.settings.customfont = 1, ed.settings.fontfile = MONO, ed.settings.fontrowheight = 21;
    ed.settings.fonthandle = host.loadfont(MONO, 21);
    host.font(ed.settings.fonthandle);
  }
  // The font of every screen page, or -1 when the pages differ.
  static int32 pagefont() {
    int32 font = 0;
    for (int32 p = 0; p < 4; p++) {
      int32 f = image_at(page_table[p])->font_number;
      if (p > 0 && f != font) return -1;
      font = f;
    }
    return font;
  }
  static int32 loadedfonts() {
    int32 n = 0;
    for (int32 f = 32; f < FONT_COUNT; f++) n += font_slot[f] != nullptr;
    return n;
  }
  // Bytes 7 to 1038 as the dialog writes them.
  static std::string fields(int32 width, int32 height, int32 custom, std::string name, int32 rowheight) {
    name.resize(1024, ' ');
    return optionint16(width) + optionint16(height) + optionint16(custom) + name + optionint16(rowheight);
  }
  // Keys that set the Custom Font box, replace the name and the row height,
  // then accept.
  static std::vector<std::string> customfontkeys(const std::string &name, const std::string &rowheight) {
    std::vector<std::string> k = split({TAB, TAB, SPACE, TAB});
    for (size_t i = 0; i < 40; i++) k.push_back(BACKSPACE);
    for (char c : name) k.push_back(std::string(1, c));
    for (const std::string &s : split({TAB, BACKSPACE, BACKSPACE, rowheight, ENTER})) k.push_back(s);
    return k;
  }
};

TEST_F(DisplayDialogTest, PanelControlsAndCaptions) {
  // 80 x 25: the panel's corner at column 10, row 4; the Width and Height
  // labels end in the same column; the font caption lies on the name box's
  // top border.
  script({ESC});
  EXPECT_EQ(displaydialog(ed), SETTINGS_KEPT);
  EXPECT_EQ(shown(4, 36, 44), " Display ");
  EXPECT_EQ(shown(6, 12, 31), "Window Size - Width:");
  EXPECT_EQ(shown(6, 35, 36), "80");
  EXPECT_EQ(shown(9, 25, 31), "Height:");
  EXPECT_EQ(shown(9, 35, 36), "25");
  EXPECT_EQ(shown(12, 12, 27), "[ ] Custom Font:");
  EXPECT_EQ(shown(13, 38, 59), "\xc4 Monospace TTF Font \xc4");
  EXPECT_EQ(shown(14, 20, 29), "File Name:");
  EXPECT_EQ(shown(17, 20, 39), "Row Height (Pixels):");
  EXPECT_NE(shown(20, 11, 70).find("< OK >"), std::string::npos);
  EXPECT_NE(shown(20, 11, 70).find("< Cancel >"), std::string::npos);
  EXPECT_EQ(shownattr(13, 40), 0x70);
}

TEST_F(DisplayDialogTest, CustomFontIsStoredAndShownOnEveryPage) {
  script(customfontkeys(MONO, "20"));
  EXPECT_EQ(displaydialog(ed), SETTINGS_KEPT);  // the font alone: no new window size
  std::string s = stored();
  EXPECT_EQ(s.substr(10, 2), std::string("\x01\x00", 2));
  EXPECT_EQ(s.substr(12, 1024), MONO + std::string(1024 - MONO.size(), ' '));
  EXPECT_EQ(s.substr(1036, 2), std::string("\x14\x00", 2));
  EXPECT_EQ(s, with(7, fields(80, 25, 1, MONO, 20)));
  EXPECT_EQ(ed.settings.customfont, 1);
  EXPECT_EQ(ed.settings.fontfile, MONO);
  EXPECT_EQ(ed.settings.fontrowheight, 20);
  ASSERT_GE(ed.settings.fonthandle, 32);
  EXPECT_NE(font_slot[ed.settings.fonthandle], nullptr);
  EXPECT_EQ(func__fontheight(ed.settings.fonthandle, 1), 20);
  EXPECT_EQ(pagefont(), ed.settings.fonthandle);
  EXPECT_EQ(loadedfonts(), 1);
}

TEST_F(DisplayDialogTest, ChangingTheCustomFontReloadsAndFreesTheOld) {
  usecustomfont();
  int32 first = ed.settings.fonthandle;

  // Nothing changed: no new load.
  script({ENTER});
  EXPECT_EQ(displaydialog(ed), SETTINGS_KEPT);
  EXPECT_EQ(ed.settings.fonthandle, first);
  EXPECT_EQ(stored(), with(7, fields(80, 25, 1, MONO, 21)));

  // A new row height alone loads the same file again.
  dialogtextreset();
  script(split({TAB, TAB, TAB, TAB, BACKSPACE, "4", ENTER}));
  EXPECT_EQ(displaydialog(ed), SETTINGS_KEPT);
  int32 second = ed.settings.fonthandle;
  EXPECT_NE(second, first);
  EXPECT_EQ(font_slot[first], nullptr);
  EXPECT_EQ(func__fontheight(second, 1), 24);
  EXPECT_EQ(pagefont(), second);

  // A name that differs only in letter case counts as a change and reloads.
  std::filesystem::copy_file(MONO, "m.ttf", std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(MONO, "m.TTF", std::filesystem::copy_options::overwrite_existing);
  ed.settings.fontfile = "m.ttf";
  dialogtextreset();
  script(split({TAB, TAB, TAB, BACKSPACE, BACKSPACE, BACKSPACE, "TTF", ENTER}));
  EXPECT_EQ(displaydialog(ed), SETTINGS_KEPT);
  EXPECT_EQ(stored(), with(7, fields(80, 25, 1, "m.TTF", 24)));
  int32 third = ed.settings.fonthandle;
  EXPECT_GE(third, 32);
  EXPECT_EQ(font_slot[second], nullptr);
  EXPECT_EQ(pagefont(), third);
  EXPECT_EQ(loadedfonts(), 1);
}

TEST_F(DisplayDialogTest, SwitchingTheCustomFontOffFreesIt) {
  usecustomfont();
  int32 handle = ed.settings.fonthandle;
  script(split({TAB, TAB, SPACE, TAB, TAB, BACKSPACE, "5", ENTER}));
  EXPECT_EQ(displaydialog(ed), SETTINGS_KEPT);
  EXPECT_EQ(stored(), with(7, fields(80, 25, 0, MONO, 25)));
  EXPECT_EQ(ed.settings.customfont, 0);
  EXPECT_EQ(ed.settings.fonthandle, handle);  // keeps the freed font's number
  EXPECT_EQ(font_slot[handle], nullptr);
  EXPECT_EQ(pagefont(), 16);
}

TEST_F(DisplayDialogTest, WhatOkStoresAndReturns) {
  std::string longname = repeat(1030, "a");
  struct Case {
    std::vector<std::string> keys;
    SettingsChange result;
    std::string written;  // bytes 7 to 1038, or "" for none
  } cases[] = {
      {{ENTER}, SETTINGS_KEPT, fields(80, 25, 0, "old.ttf", 21)},
      {{TAB, TAB, ENTER}, SETTINGS_KEPT, fields(80, 25, 0, "old.ttf", 21)},  // Enter on the check box
      {split({BACKSPACE, "1", ENTER}), SETTINGS_CHANGED, fields(81, 25, 0, "old.ttf", 21)},
      {split({BACKSPACE, ENTER}), SETTINGS_KEPT, fields(80, 25, 0, "old.ttf", 21)},  // "8" stores 80
      {split({TAB, "0", ENTER}), SETTINGS_CHANGED, fields(80, 250, 0, "old.ttf", 21)},
      {split({TAB, TAB, TAB, "x", TAB, BACKSPACE, "9", ENTER}), SETTINGS_KEPT, fields(80, 25, 0, "old.ttfx", 29)},
      // a new name with the custom font off loads nothing
      {split({TAB, TAB, TAB, "x", TAB, TAB, TAB, TAB, TAB, TAB, ENTER}), SETTINGS_KEPT,
       fields(80, 25, 0, "old.ttfx", 21)},
      {split({TAB, TAB, TAB, TAB, TAB, ENTER}), SETTINGS_KEPT, fields(80, 25, 0, "old.ttf", 21)},  // Enter on OK
      {split({"1", TAB, "1", TAB, SPACE, TAB, "x", TAB, BACKSPACE, ESC}), SETTINGS_KEPT, ""},
      {split({"1", TAB, "1", TAB, SPACE, TAB, TAB, TAB, TAB, ENTER}), SETTINGS_KEPT, ""},  // Enter on Cancel
  };
  for (const Case &c : cases) {
    dialogtextreset();
    std::ofstream("internal/temp/options.bin", std::ios::binary) << options;
    ed.settings.editorwidth = 80, ed.settings.editorheight = 25;
    ed.settings.customfont = 0, ed.settings.fontfile = "old.ttf", ed.settings.fontrowheight = 21,
    ed.settings.fonthandle = 0;
    script(c.keys);
    EXPECT_EQ(displaydialog(ed), c.result) << c.keys.size() << " keys";
    EXPECT_EQ(stored(), c.written.empty() ? options : with(7, c.written)) << c.keys.size() << " keys";
    if (c.written.empty()) {
      EXPECT_EQ(ed.settings.editorwidth * 1000 + ed.settings.editorheight, 80025);
      EXPECT_EQ(ed.settings.fontfile, "old.ttf");
      EXPECT_EQ(ed.settings.fontrowheight, 21);
    }
    EXPECT_EQ(ed.settings.customfont, 0);
    EXPECT_EQ(ed.settings.fonthandle, 0);
    EXPECT_EQ(pagefont(), 16);
    EXPECT_EQ(loadedfonts(), 0);
  }
}

TEST_F(DisplayDialogTest, FontsThatCannotBeLoadedStoreTheFallback) {
  for (const std::string &name : {std::string("/no/such/font.ttf"), SANS}) {
    dialogtextreset();
    std::ofstream("internal/temp/options.bin", std::ios::binary) << options;
    ed.settings.customfont = 0, ed.settings.fontfile = "old.ttf", ed.settings.fontrowheight = 21;
    script(customfontkeys(name, "30"));
    EXPECT_EQ(displaydialog(ed), SETTINGS_KEPT);
    EXPECT_EQ(stored(), with(7, fields(80, 25, 0, DISPLAYFALLBACKFONT, 21))) << name;
    EXPECT_EQ(ed.settings.customfont, 0);
    EXPECT_EQ(ed.settings.fontfile, DISPLAYFALLBACKFONT);
    EXPECT_EQ(ed.settings.fontrowheight, 21);
    EXPECT_EQ(ed.settings.fonthandle, -1);
    EXPECT_EQ(pagefont(), 16);
    EXPECT_EQ(loadedfonts(), 0);
  }
}

TEST_F(DisplayDialogTest, ALongNameIsCutTo1024Characters) {
  ed.settings.fontfile = repeat(1030, "f");
  script({ENTER});
  EXPECT_EQ(displaydialog(ed), SETTINGS_KEPT);
  EXPECT_EQ(ed.settings.fontfile, repeat(1024, "f"));
  EXPECT_EQ(stored(), with(7, fields(80, 25, 0, repeat(1024, "f"), 21)));
}

TEST_F(DisplayDialogTest, AFailedWriteLeavesTheFontAndSettings) {
  usecustomfont();
  int32 handle = ed.settings.fonthandle;
  std::filesystem::remove("internal/temp/options.bin");
  std::filesystem::create_directory("internal/temp/options.bin");
  struct Case {
    std::vector<std::string> keys;
  } cases[] = {
      {split({BACKSPACE, "1", TAB, TAB, TAB, TAB, BACKSPACE, "4", ENTER})},  // a new size and height: a reload
      {split({TAB, TAB, SPACE, ENTER})},                                     // the font switched off
  };
  for (const Case &c : cases) {
    dialogtextreset();
    script(c.keys);
    EXPECT_THROW(displaydialog(ed), EditorRuntimeError);
    EXPECT_EQ(ed.settings.editorwidth, 80);
    EXPECT_EQ(ed.settings.customfont, 1);
    EXPECT_EQ(ed.settings.fontrowheight, 21);
    EXPECT_EQ(ed.settings.fonthandle, handle);
    EXPECT_EQ(pagefont(), handle);
    EXPECT_EQ(loadedfonts(), 1);
  }
  std::filesystem::remove("internal/temp/options.bin");
}

}  // namespace
