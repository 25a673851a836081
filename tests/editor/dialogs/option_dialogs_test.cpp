// The option dialogs: what each number field keeps of what is typed, and what
// accepting stores (only the dialog's own bytes of the settings file) and
// changes in the editor, against Cancel changing nothing.
#include "option_dialog_test.h"

namespace {

using namespace keys;

TEST_F(OptionDialogTest, NumberFieldsKeepOnlyWhatTheirRulesAllow) {
  // Go To Line and Backup cut at the first non-digit, Code Layout and Display
  // empty the field; a leading zero leaves "0", except that in Display a
  // non-digit after it empties the field; the lengths are 8, 4, 2 and 3, 3, 2;
  // the lowest value is put in once the focus leaves the field.
  struct Case {
    const char *dialog;
    std::vector<std::string> keys;
    std::string field;
  } cases[] = {
      {"goto", {"123456789"}, "12345678"},
      {"goto", {"12a3"}, "123"},
      {"goto", {"07", TAB}, "1"},
      {"backup", {}, "100"},
      {"backup", {"56"}, "1005"},
      {"backup", {"x9"}, "1009"},
      {"backup", {BACKSPACE, BACKSPACE, BACKSPACE, "05"}, "0"},
      {"backup", {BACKSPACE, BACKSPACE, BACKSPACE, "05", TAB}, "10"},
      {"backup", {BACKSPACE, BACKSPACE, BACKSPACE, TAB}, "10"},
      {"backup", {BACKSPACE, BACKSPACE, BACKSPACE, "9999", TAB}, "2000"},
      {"backup", {BACKSPACE, BACKSPACE, BACKSPACE, "2001"}, "2001"},  // in range only once the focus leaves
      {"layout", {TAB, TAB}, "4"},
      {"layout", {TAB, TAB, BACKSPACE, "123"}, "12"},
      {"layout", {TAB, TAB, BACKSPACE, "07"}, "0"},
      {"layout", {TAB, TAB, BACKSPACE, "70"}, "64"},
      {"layout", {TAB, TAB, BACKSPACE, "65"}, "64"},
      {"layout", {TAB, TAB, BACKSPACE, "64"}, "64"},
      {"layout", {TAB, TAB, BACKSPACE, "0"}, "0"},
      {"layout", {TAB, TAB, "x"}, ""},
      {"layout", {TAB, TAB, BACKSPACE, "1x"}, ""},
      {"layout", {TAB, TAB, BACKSPACE, TAB}, ""},
      {"layout", {TAB, TAB, BACKSPACE, "0x"}, "0"},
      {"width", {}, "80"},
      {"width", {BACKSPACE, BACKSPACE, "1200"}, "120"},
      {"width", {"x"}, ""},
      {"width", {BACKSPACE, "1x"}, ""},
      {"width", {BACKSPACE, BACKSPACE, "05"}, "0"},
      {"width", {BACKSPACE, BACKSPACE, "0x"}, ""},
      {"width", {BACKSPACE, "8"}, "88"},
      {"width", {BACKSPACE}, "8"},  // below 80 only once the focus leaves
      {"width", {BACKSPACE, BACKSPACE, "79", TAB}, "80"},
      {"width", {BACKSPACE, BACKSPACE, "0", TAB}, "80"},
      {"width", {BACKSPACE, BACKSPACE, SHIFTTAB}, "80"},
      {"width", {BACKSPACE, BACKSPACE, "999", TAB}, "999"},
      {"height", {TAB, BACKSPACE, BACKSPACE, "24", TAB}, "25"},
      {"height", {TAB, BACKSPACE, BACKSPACE, "24"}, "24"},
      {"height", {TAB, "00"}, "250"},
      {"row height", {TAB, TAB, TAB, TAB, BACKSPACE, BACKSPACE, "9", TAB}, "16"},
      {"row height", {TAB, TAB, TAB, TAB, "5"}, "21"},
      {"row height", {TAB, TAB, TAB, TAB, BACKSPACE, BACKSPACE, "09"}, "0"},
  };
  for (const Case &c : cases) {
    dialogtextreset();
    std::vector<std::string> k = split(c.keys);
    k.push_back(ESC);  // Esc changes no text: the pool keeps what the last check left
    script(k);
    std::string d = c.dialog;
    int32 field = 0;
    if (d == "goto") gotolinedialog(ed), field = 3;
    if (d == "backup") backupundodialog(ed), field = 3;
    if (d == "layout") codelayoutdialog(ed), field = 5;
    if (d == "width") displaydialog(ed), field = 3;
    if (d == "height") displaydialog(ed), field = 5;
    if (d == "row height") displaydialog(ed), field = 10;
    EXPECT_EQ(dialogtext(field), c.field) << d << " after " << k.size() << " keys";
  }
  EXPECT_EQ(stored(), options) << "Esc writes nothing";
}

TEST_F(OptionDialogTest, BackupUndoStoresTheLimit) {
  struct Case {
    std::vector<std::string> keys;
    SettingsChange result;
    int32 limit;
    bool emptied;
  } cases[] = {
      {{BACKSPACE, BACKSPACE, BACKSPACE, "5", ENTER}, SETTINGS_CHANGED, 10, true},
      {{BACKSPACE, BACKSPACE, BACKSPACE, ENTER}, SETTINGS_CHANGED, 10, true},
      {{BACKSPACE, BACKSPACE, BACKSPACE, "9999", ENTER}, SETTINGS_CHANGED, 2000, false},
      {{ENTER}, SETTINGS_CHANGED, 100, false},  // the same value is written again
      {{TAB, ENTER}, SETTINGS_CHANGED, 100, false},
      {{BACKSPACE, "5", TAB, TAB, ENTER}, SETTINGS_KEPT, 100, false},  // Enter on Cancel
      {{BACKSPACE, "5", ESC}, SETTINGS_KEPT, 100, false},
  };
  std::string undo = undofilename(ed);
  for (const Case &c : cases) {
    dialogtextreset();
    std::ofstream("internal/temp/options.bin", std::ios::binary) << options;
    std::ofstream(undo, std::ios::binary) << "ring";
    ed.settings.undolimit = 100, ed.undo.undofirst = 5, ed.undo.undocurrent = 9;
    script(split(c.keys));
    EXPECT_EQ(backupundodialog(ed), c.result);
    EXPECT_EQ(ed.settings.undolimit, c.limit);
    int32 v = c.limit;
    std::string bytes{(char)v, (char)(v >> 8), 0, 0};
    EXPECT_EQ(stored(), c.result ? with(1051, bytes) : options);
    EXPECT_EQ(read(undo), c.emptied ? "" : "ring");
    EXPECT_EQ(ed.undo.undofirst + ed.undo.undocurrent, c.emptied ? 0 : 14);
  }
}

TEST_F(OptionDialogTest, CodeLayoutStoresItsThreeFields) {
  struct Case {
    std::vector<std::string> keys;
    int32 spacing, indent, size;  // as the globals are afterwards
    SettingsChange result;
    bool saved = true;
  } cases[] = {
      {{ENTER}, 1, 1, 4, SETTINGS_KEPT},                 // nothing changed, still written
      {{SPACE, ENTER}, 0, 1, 4, SETTINGS_CHANGED},       // auto spacing only
      {{TAB, SPACE, ENTER}, 1, 0, 4, SETTINGS_CHANGED},  // auto indent only
      {{TAB, TAB, BACKSPACE, "8", ENTER}, 1, 1, 8, SETTINGS_CHANGED},
      {{TAB, SPACE, TAB, BACKSPACE, "8", ENTER}, 1, 0, 8, SETTINGS_CHANGED},  // indent off and size changed together
      {{TAB, TAB, BACKSPACE, ENTER}, 1, 1, 4, SETTINGS_KEPT},                 // empty: 4
      {{TAB, TAB, TAB, ENTER}, 1, 1, 4, SETTINGS_KEPT},                       // Enter on OK
      {{SPACE, TAB, SPACE, ESC}, 1, 1, 4, SETTINGS_KEPT, false},
      {{SPACE, TAB, TAB, TAB, TAB, ENTER}, 1, 1, 4, SETTINGS_KEPT, false},  // Enter on Cancel
  };
  for (const Case &c : cases) {
    dialogtextreset();
    std::ofstream("internal/temp/options.bin", std::ios::binary) << options;
    ed.settings.autospacing = 1, ed.settings.autoindent = 1, ed.settings.indentsize = 4;
    script(split(c.keys));
    EXPECT_EQ(codelayoutdialog(ed), c.result);
    EXPECT_EQ(ed.settings.autospacing, c.spacing);
    EXPECT_EQ(ed.settings.autoindent, c.indent);
    EXPECT_EQ(ed.settings.indentsize, c.size);
    std::string fields{(char)c.spacing, 0, (char)c.indent, 0, (char)c.size, 0};
    EXPECT_EQ(stored(), c.saved ? with(1, fields) : options);
  }
}

TEST_F(OptionDialogTest, CodeLayoutWritesOnlyTheFirstSixBytes) {
  // A size change with auto indent off is stored but asks for no new layout;
  // a check box holding 2 is stored as 1 and counts as a change.
  ed.settings.autospacing = 2, ed.settings.autoindent = 0, ed.settings.indentsize = 4;
  script(split({TAB, TAB, BACKSPACE, "12", ENTER}));
  EXPECT_EQ(codelayoutdialog(ed), SETTINGS_CHANGED);
  EXPECT_EQ(stored(), with(1, std::string{1, 0, 0, 0, 12, 0}));
  dialogtextreset();
  ed.settings.autospacing = 1;
  script(split({TAB, TAB, BACKSPACE, BACKSPACE, "3", ENTER}));
  EXPECT_EQ(codelayoutdialog(ed), SETTINGS_KEPT);
  EXPECT_EQ(ed.settings.indentsize, 3);
  EXPECT_EQ(stored(), with(1, std::string{1, 0, 0, 0, 3, 0}));
}

}  // namespace

namespace {

using namespace keys;

TEST_F(OptionDialogTest, UpdateStoresItsThreeFields) {
  struct Case {
    std::vector<std::string> keys;
    int32 check, daily, apply;  // as the globals are afterwards
    bool saved;
  } cases[] = {
      {{ENTER}, 1, 0, 1, true},         // unchanged, still written; 2 stored as 1
      {{SPACE, ENTER}, 0, 0, 1, true},  // the others stay as shown
      {{SPACE, TAB, SPACE, TAB, SPACE, ENTER}, 0, 1, 0, true},
      {{TAB, TAB, TAB, ENTER}, 1, 0, 1, true},  // Enter on OK
      {{SPACE, TAB, SPACE, ESC}, 2, 0, 1, false},
      {{SPACE, TAB, TAB, TAB, TAB, ENTER}, 2, 0, 1, false},  // Enter on Cancel
  };
  for (const Case &c : cases) {
    dialogtextreset();
    std::ofstream("internal/temp/options.bin", std::ios::binary) << options;
    ed.settings.updatecheck = 2, ed.settings.updateoncedaily = 0, ed.settings.updateautoapply = 1;
    script(c.keys);
    updatedialog(ed);
    EXPECT_EQ(ed.settings.updatecheck, c.check);
    EXPECT_EQ(ed.settings.updateoncedaily, c.daily);
    EXPECT_EQ(ed.settings.updateautoapply, c.apply);
    std::string fields{(char)c.check, 0, (char)c.daily, 0, (char)c.apply, 0};
    EXPECT_EQ(stored(), c.saved ? with(1039, fields) : options) << c.keys.size() << " keys";
  }
}

}  // namespace
