// Panels, labels and the text pool: the panel's place, frame, shadow and
// title, labels with access letters, and the pool's limit.
#include "editor/harness/dialog_test.h"

namespace {

class RecordsTest : public DialogTest {};

// The window size comes from ed.settings, so the cases change only that. Each coordinate is half
// the window less half the panel, both rounded down: for 80 by 24 and 19 by 5, x = 40 - 9 = 31 and
// y = 12 - 2 = 10.
TEST_F(RecordsTest, CenterPanel) {
  struct Case {
    int32 width, height, panelwidth, panelheight, x, y;
  };
  const Case cases[] = {
      {80, 25, 19, 4, 31, 10},
      {80, 25, 60, 10, 10, 7},
      {81, 25, 19, 4, 31, 10},  // 40 - 9
      {80, 24, 19, 5, 31, 10},
  };
  for (const Case &c : cases) {
    ed.settings.editorwidth = c.width;
    ed.settings.editorheight = c.height;
    DialogPanel p;
    centerpanel(ed, p, c.panelwidth, c.panelheight, "");
    EXPECT_EQ(std::vector<int32>({p.x, p.y, p.w, p.h, p.title}),
              std::vector<int32>({c.x, c.y, c.panelwidth, c.panelheight, 0}));
  }
  EXPECT_EQ(dialogtextcount(), 0) << "an empty title takes no pool entry";
}

TEST_F(RecordsTest, DrawPanelFrameShadowAndTitle) {
  DialogPanel p;
  centerpanel(ed, p, 60, 4, "Find");
  // Entries count from 1, so 0 can stand for no title; getting 1 here needs a pool that is empty
  // when the test starts.
  EXPECT_EQ(p.title, 1);
  drawpanel(ed, p);
  // The frame lies outside the panel's 60 columns: from x = 10 the right corner is at 10 + 60 + 1
  // = 71.
  EXPECT_EQ(host.screenchar(10, 10), 0xda);
  EXPECT_EQ(host.screenchar(10, 71), 0xbf);
  EXPECT_EQ(rowtext(10, 38, 43), " Find ");
  EXPECT_EQ(host.screenchar(10, 37), 0xc4);
  EXPECT_EQ(host.screenattr(10, 38), 0 + 16 * 7);
  // The 19 x 4 panel: shadow columns 52 and 53 on rows 11 to 15, row 16 from 33.
  host.cls();
  DialogPanel q;
  centerpanel(ed, q, 19, 4, "");
  drawpanel(ed, q);
  for (int32 row = 11; row <= 15; row++) {
    EXPECT_EQ(host.screenattr(row, 52), 8) << row;
    EXPECT_EQ(host.screenattr(row, 53), 8) << row;
  }
  EXPECT_EQ(host.screenattr(16, 33), 8);
  EXPECT_EQ(host.screenattr(16, 53), 8);
  // The shadow starts two columns right of the frame's left edge (31) and one row below its top
  // (10).
  EXPECT_NE(host.screenattr(16, 32), 8);
  EXPECT_NE(host.screenattr(10, 52), 8);
  EXPECT_EQ(host.screenchar(12, 40), ' ') << "the interior is cleared";
  // A panel placed by hand still has its title at the window's middle.
  DialogPanel r{2, 3, 20, 2, dialogtextadd("Mid")};
  // This frame ends at column 2 + 20 + 1 = 23, so a title at 38 can only be placed from the
  // window's width.
  drawpanel(ed, r);
  EXPECT_EQ(rowtext(3, 38, 42), " Mid ");
}

TEST_F(RecordsTest, Labels) {
  EXPECT_EQ(labellength("#Yes"), 3);
  EXPECT_EQ(labellength("File #Name"), 9);
  EXPECT_EQ(labellength("Cancel"), 6);
  for (int32 shown : {0, 1}) {
    ed.menus.showaccessletters = shown;
    host.locate(5, 10);
    printlabel(ed, "File #Name");
    EXPECT_EQ(rowtext(5, 10, 18), "File Name");
    // The # takes no cell, so N is the sixth character printed, at column 10 + 5 = 15.
    EXPECT_EQ(host.screenattr(5, 15), (shown ? 15 : 0) + 16 * 7);
    EXPECT_EQ(host.screenattr(5, 14), 0 + 16 * 7);
    EXPECT_EQ(host.screenattr(5, 16), 0 + 16 * 7) << "only the letter after # is bright";
  }
}

TEST_F(RecordsTest, Pool) {
  dialogtextadd("a");
  dialogtextreset();
  EXPECT_EQ(dialogtextadd("b"), 1);
  for (int32 k = 2; k <= DIALOGPOOLSIZE; k++) ASSERT_EQ(dialogtextadd("x"), k);
  try {
    dialogtextadd("one too many");
    FAIL() << "the 1,001st entry must raise an error";
  } catch (const EditorRuntimeError &e) {
    EXPECT_EQ(e.err, 9);
  }
  // The refused text changes nothing: the count stays at the limit and entry 1 keeps its text.
  EXPECT_EQ(dialogtextcount(), DIALOGPOOLSIZE);
  EXPECT_EQ(dialogtext(1), "b");
  EXPECT_THROW(dialogtext(DIALOGPOOLSIZE + 1), EditorRuntimeError);
  dialogtextreset();
  // A refilled text keeps its entry.
  int32 index = 0;
  // With index 0, dialogtextset takes a new entry and writes its number back; the second call
  // finds 1 there and overwrites that entry.
  dialogtextset(index, "first");
  dialogtextset(index, "second");
  EXPECT_EQ(index, 1);
  EXPECT_EQ(dialogtext(1), "second");
  EXPECT_EQ(dialogtextcount(), 1);
}

TEST_F(RecordsTest, ItemLists) {
  // A NUL ends an item, so a final one adds no empty item, and text after the last NUL still
  // counts. The explicit lengths keep std::string from stopping at the first NUL.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"", {}},
      {"A", {"A"}},
      {std::string("A\0", 2), {"A"}},
      {std::string("A\0\0", 3), {"A", ""}},
      {std::string("\0", 1), {""}},
      {std::string("A\0B", 3), {"A", "B"}},
  };
  for (const auto &[text, items] : cases) EXPECT_EQ(dialogitems(text), items) << text.size();
}

}  // namespace
