// DRAW: moves, prefixes, scale, turns, colour, paint, numbers, executed
// strings and variable references, WINDOW, and the errors that stop a string.
#include <algorithm>
#include <cstring>
#include "screen_fixture.h"

namespace {

using DrawTest = ScreenTest;
using Points = std::vector<std::pair<int, int>>;

// A string variable in the data segment, as VARPTR$ sees it.
vxs *cmem_text(const std::string &t) {
  vxs *s = vxs_new_cmem((uint32)t.size(), 0);
  memcpy(s->chr, t.data(), t.size());
  return s;
}
std::string ref(uint8 type, int32 offset) {
  return std::string(1, (char)type) + (char)(offset & 255) + (char)(offset >> 8 & 255);
}
std::string varptr_text(vxs *s) { return ref(3, s->cmem_descriptor_offset); }

void draw(const std::string &t) { sub_draw(str(t)); }

// Points in the order lit() lists them: row by row.
Points ordered(Points p) {
  std::sort(p.begin(), p.end(),
            [](auto &a, auto &b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
  return p;
}

Points row(int y, int x1, int x2) {
  Points p;
  for (int x = x1; x <= x2; x++) p.push_back({x, y});
  return p;
}
Points column(int x, int y1, int y2) {
  Points p;
  for (int y = y1; y <= y2; y++) p.push_back({x, y});
  return p;
}

}  // namespace

TEST_F(DrawTest, MovesFromTheCentreOfScreen13) {
  struct {
    const char *commands;
    Points want;
    float pen_x, pen_y;
  } cases[] = {
      {"R10", row(100, 160, 170), 170, 100},
      {"U10D10", column(160, 90, 100), 160, 100},
      {"E5", {{160, 100}, {161, 99}, {162, 98}, {163, 97}, {164, 96}, {165, 95}}, 165, 95},
      {"BM10,10", {}, 10, 10},
      {"NU20", column(160, 80, 100), 160, 100},
      {"m+5,-5", {{160, 100}, {161, 99}, {162, 98}, {163, 97}, {164, 96}, {165, 95}}, 165, 95},
      {"BM3,3M5,3", row(3, 3, 5), 5, 3},
      {"S8R10", row(100, 160, 180), 180, 100},
      {"BU", {}, 160, 99},
      {"BU.5", {}, 160, 99.5f},
      {"BU 1 0", {}, 160, 90},
      {"B C4 ; U10", {}, 160, 90},  // only a move clears B
      {"L 3 H0", row(100, 157, 160), 157, 100},
  };
  for (auto &c : cases) {
    image_record *im = dest_new(320, 200, 13);
    draw(c.commands);
    EXPECT_EQ(take_error(), 0) << c.commands;
    EXPECT_EQ(lit(im), ordered(c.want)) << c.commands;
    EXPECT_EQ(im->pen_x, c.pen_x) << c.commands;
    EXPECT_EQ(im->pen_y, c.pen_y) << c.commands;
  }
}

TEST_F(DrawTest, StateKeptInTheImage) {
  image_record *im = dest_new(320, 200, 13);
  draw("C4R5");
  EXPECT_EQ(px8(im, 165, 100), 4);
  EXPECT_EQ(im->last_color, 4u);
  draw("S8");
  draw("R1");  // scale 2 carries over to a later DRAW
  EXPECT_EQ(im->pen_x, 167);
  EXPECT_EQ(px8(im, 167, 100), 4);
  vxg_sub_view(0, 0, 0, 0, 0, 0, 0);  // VIEW resets the scale
  draw("R1");
  EXPECT_EQ(im->pen_x, 168);

  // Turns on a page with square pixels: TA90 and A1 send U to the left.
  for (const char *turn : {"TA90", "A1", "ta 90"}) {
    im = dest_new(100, 100, 12);
    draw(std::string(turn) + "U10");
    EXPECT_EQ(take_error(), 0) << turn;
    EXPECT_EQ(lit(im), row(50, 40, 50)) << turn;
    EXPECT_EQ(im->draw_angle, 90);
  }
}

TEST_F(DrawTest, ErrorsStopTheString) {
  struct {
    const char *commands;
    int32 error;
  } cases[] = {
      {"A4", 5},  {"C4.5", 5}, {"U5.", 5}, {"R10Z", 5}, {"M5", 5}, {"M", 5},   {"M 5,", 5},
      {"TB", 5},  {"T", 5},    {"TA", 5},  {"S-1", 5},  {"S", 5},  {"C", 5},   {"P1", 5},
      {"P1,", 5}, {"Q", 5},    {"X", 5},   {"U-", 5},   {"U=", 5}, {"R1=", 5},
  };
  for (auto &c : cases) {
    image_record *im = dest_new(320, 200, 13);
    draw(c.commands);
    EXPECT_EQ(take_error(), c.error) << c.commands;
    EXPECT_EQ(im->pen_x, 160) << c.commands;  // the position reached is lost
  }
  image_record *im = dest_new(320, 200, 13);
  draw("R10Z");
  take_error();
  EXPECT_EQ(px8(im, 170, 100), 15);  // lines before the error stay
  sub__dest(0);
  draw("R1");
  EXPECT_EQ(take_error(), 5);  // text page
}

TEST_F(DrawTest, PaintAtThePosition) {
  image_record *im = dest_new(40, 40, 13);
  draw("BM10,10C4R10D10L10U10BM15,15P2,4R2");
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(px8(im, 12, 12), 2);
  EXPECT_EQ(px8(im, 5, 5), 0);
  EXPECT_EQ(px8(im, 10, 15), 4);
  EXPECT_EQ(im->pen_x, 17);
  EXPECT_EQ(px8(im, 17, 15), 2);  // the colour is now the paint colour
}

TEST_F(DrawTest, ExecutedStringsAndVariables) {
  image_record *im = dest_new(320, 200, 13);
  vxs *a = cmem_text("R5");
  draw("X" + varptr_text(a) + "D5");
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(im->pen_x, 165);
  EXPECT_EQ(im->pen_y, 105);

  // A string that executes itself: stopped by error 6 after 8,192 levels.
  vxs *self = vxs_new_cmem(4, 0);
  std::string body = "X" + varptr_text(self);
  memcpy(self->chr, body.data(), 4);
  draw(body);
  EXPECT_EQ(take_error(), 6);
  EXPECT_EQ(im->pen_x, 165);

  // X with a wrong type byte or no reference.
  draw("X" + ref(2, a->cmem_descriptor_offset));
  EXPECT_EQ(take_error(), 5);

  // = and a variable reference, by type.
  vxs *store = vxs_new_cmem(16, 0);
  int32 at = (int32)(store->chr - dblock);
  struct {
    uint8 type;
    std::vector<uint8> bytes;
    float want;
  } vars[] = {
      {2, {7, 0}, 7},     {2, {0xFF, 0xFF}, -1},   {130, {0xFF, 0xFF}, 65535},  {1, {0xFE}, -2},
      {129, {0xFE}, 254}, {20, {30, 0, 0, 0}, 30}, {4, {0, 0, 0x20, 0x41}, 10}, {8, {0, 0, 0, 0, 0, 0, 0x24, 0x40}, 10},
  };
  for (auto &v : vars) {
    memcpy(store->chr, v.bytes.data(), v.bytes.size());
    draw("BM=" + ref(v.type, at) + ",20");
    EXPECT_EQ(take_error(), 0) << (int)v.type;
    EXPECT_EQ(im->pen_x, v.want) << (int)v.type;
    EXPECT_EQ(im->pen_y, 20);
  }
  draw("BM=" + ref(77, at) + ",20");
  EXPECT_EQ(take_error(), 5);
}

TEST_F(DrawTest, LongStringResumesAfterExecutedString) {
  image_record *im = dest_new(320, 200, 13);
  vxs *a = cmem_text("BD2");
  draw(std::string(70000, ' ') + "X" + varptr_text(a) + "BR3");
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(im->pen_x, 163);
  EXPECT_EQ(im->pen_y, 102);
}

TEST_F(DrawTest, WindowAndViewCoordinates) {
  // R10 moves 10 page pixels; the pen reads back in WINDOW coordinates.
  image_record *im = dest_new(321, 201, 12);
  vxg_sub_window(0, 0, 640, 400, 1 | 2);
  im->pen_x = 320, im->pen_y = 200;
  draw("R10");
  EXPECT_EQ(lit(im), row(100, 160, 170));
  EXPECT_EQ(im->pen_x, 340);
  EXPECT_EQ(im->pen_y, 200);

  // Absolute M is in page pixels, whatever the VIEW origin.
  im = dest_new(100, 100, 12);
  vxg_sub_view(10, 10, 90, 90, 0, 0, 1);
  draw("BM20,20");
  EXPECT_EQ(im->pen_x, 10);
  EXPECT_EQ(im->pen_y, 10);
}
