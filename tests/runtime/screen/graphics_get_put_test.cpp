// Graphics GET and PUT: array image layouts by depth, sizes, the colour forms,
// the five actions, _CLIP, the pen and the refusals.
#include <cstring>
#include "screen_fixture.h"

namespace {

using GetPutTest = ScreenTest;

struct array_image {
  std::vector<uint8> bytes;
  byte_element_struct element;
  explicit array_image(size_t n) : bytes(n, 0xEE) { element = {(uint64)(uintptr_t)bytes.data(), (int32)n}; }
  byte_element_struct *el() { return &element; }
  uint16 field(int at) const { return (uint16)(bytes[at] | bytes[at + 1] << 8); }
};

// An image made the destination and the source, its pixels filled by f(x, y).
template <class F> image_record *page(int32 w, int32 h, int32 mode, F f) {
  int32 handle = func__newimage(w, h, mode, 1);
  sub__dest(handle);
  sub__source(handle);
  image_record *im = dest_image.rec;
  for (int32 y = 0; y < h; y++)
    for (int32 x = 0; x < w; x++) image_pixel_write(im, x, y, f(x, y));
  return im;
}

}  // namespace

TEST_F(GetPutTest, LayoutsBySize) {
  // 2 bits: 3 x 1 pixels, width field 6, one data byte, 5 bytes in all.
  page(8, 8, 1, [](int x, int) { return (uint32)(x + 1); });
  array_image small(4), a(5);
  sub_graphics_get(0, 0, 2, 0, small.el(), 0, 0);
  EXPECT_EQ(take_error(), 5);
  sub_graphics_get(0, 0, 2, 0, a.el(), 0, 0);
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(a.field(0), 6);
  EXPECT_EQ(a.field(2), 1);
  EXPECT_EQ(a.bytes[4], 0x6C);  // 01 10 11 00

  // 4 bits: 10 x 2 pixels need 2 x 4 x 2 + 4 bytes; a row is planes 0 to 3.
  page(16, 4, 7, [](int x, int y) { return (uint32)(y == 0 && x == 0 ? 5 : y == 0 && x == 9 ? 10 : 0); });
  array_image b4(19), b(20);
  sub_graphics_get(0, 0, 9, 1, b4.el(), 0, 0);
  EXPECT_EQ(take_error(), 5);
  sub_graphics_get(0, 0, 9, 1, b.el(), 0, 0);
  EXPECT_EQ(b.field(0), 10);
  std::vector<uint8> want = {0x80, 0x00, 0x00, 0x40, 0x80, 0x00, 0x00, 0x40, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<uint8>(b.bytes.begin() + 4, b.bytes.end()), want);

  // 1 bit: a set bit for every pixel that is not 0, leftmost in bit 7.
  page(16, 1, 2, [](int x, int) { return (uint32)(x % 3 == 0); });
  array_image c(6);
  sub_graphics_get(0, 0, 9, 0, c.el(), 0, 0);
  EXPECT_EQ(c.bytes[4], 0x92);  // 1001 0010
  EXPECT_EQ(c.bytes[5], 0x40);  // 01 and six zero bits

  // 8 bits: the width field is 8 x w; 32 bits: (w x h + 1) x 4 bytes.
  page(4, 4, 13, [](int x, int y) { return (uint32)(x + 4 * y); });
  array_image d(4 + 6);
  sub_graphics_get(1, 1, 3, 2, d.el(), 0, 0);
  EXPECT_EQ(d.field(0), 24);
  EXPECT_EQ(d.bytes[4], 5);
  EXPECT_EQ(d.bytes[9], 11);
  page(4, 4, 32, [](int x, int y) { return 0xFF000000u + x + 16 * y; });
  array_image e31(27), e(28);
  sub_graphics_get(0, 0, 2, 1, e31.el(), 0, 0);
  EXPECT_EQ(take_error(), 5);
  sub_graphics_get(0, 0, 2, 1, e.el(), 0, 0);
  EXPECT_EQ(e.field(0), 3);
  uint32 last;
  memcpy(&last, e.bytes.data() + 24, 4);
  EXPECT_EQ(last, 0xFF000012u);
}

TEST_F(GetPutTest, GetCornersPenColourAndLimits) {
  image_record *im = page(20, 20, 13, [](int x, int y) { return (uint32)(x * 7 + y); });
  array_image a(200), b(200);
  sub_graphics_get(10, 10, 0, 0, a.el(), 0, 0);
  EXPECT_EQ(im->pen_x, 0);
  EXPECT_EQ(im->pen_y, 0);
  sub_graphics_get(0, 0, 10, 10, b.el(), 0, 0);
  EXPECT_EQ(a.bytes, b.bytes);
  sub_graphics_get(1, 1, 2, 2, b.el(), 0, 1 | 2);  // STEP from the pen (10, 10), then from (11, 11)
  EXPECT_EQ(im->pen_x, 13);
  EXPECT_EQ(b.field(0), 24);
  EXPECT_EQ(b.bytes[4], 11 * 7 + 11);

  // Outside the page: error 5, unless a colour stands in for the missing pixels.
  array_image c(4 + 9);
  sub_graphics_get(-1, -1, 1, 1, c.el(), 0, 0);
  EXPECT_EQ(take_error(), 5);
  sub_graphics_get(-1, -1, 1, 1, c.el(), 0x1FF, 4);
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(c.bytes[4], 0xFF);  // 0x1FF reduced to 8 bits
  EXPECT_EQ(c.bytes[8], 0);     // pixel (0, 0)
  EXPECT_EQ(c.bytes[12], 8);    // pixel (1, 1)

  // An 8-bit array image is at most 8,191 pixels wide (a 16-bit field of 8 x w).
  page(8200, 1, 13, [](int, int) { return 1u; });
  array_image wide(8200 + 4);
  sub_graphics_get(0, 0, 8190, 0, wide.el(), 0, 0);
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(wide.field(0), 65528);
  sub_graphics_get(0, 0, 8191, 0, wide.el(), 0, 0);
  EXPECT_EQ(take_error(), 5);

  sub__source(0);
  sub_graphics_get(0, 0, 1, 1, wide.el(), 0, 0);
  EXPECT_EQ(take_error(), 5);
}

TEST_F(GetPutTest, PutActions) {
  struct {
    int32 action;
    uint8 want;
  } cases[] = {
      {0, 0x0C ^ 0x0A}, {1, 0x0A}, {2, 0xF5}, {3, 0x0C & 0x0A}, {4, 0x0C | 0x0A}, {5, 0x0C ^ 0x0A}, {9, 0x0C},
  };
  array_image a(4 + 1);
  a.bytes = {8, 0, 1, 0, 0x0A};
  a.element.address = (uint64)(uintptr_t)a.bytes.data();
  for (auto &c : cases) {
    image_record *im = page(4, 4, 13, [](int, int) { return 0x0Cu; });
    sub_graphics_put(1, 1, a.el(), c.action, 0, 0);
    EXPECT_EQ(take_error(), 0);
    EXPECT_EQ(px8(im, 1, 1), c.want) << c.action;
    EXPECT_EQ(px8(im, 2, 1), 0x0C);
  }
  // On a 32-bit page the operations take the whole word: PRESET inverts alpha too.
  image_record *im = page(2, 1, 32, [](int, int) { return 0xFF102030u; });
  array_image w(8);
  uint32 v = 0x80FFFFFFu;
  memcpy(w.bytes.data(), "\x01\x00\x01\x00", 4);
  memcpy(w.bytes.data() + 4, &v, 4);
  sub_graphics_put(0, 0, w.el(), 2, 0, 0);
  EXPECT_EQ(px32(im, 0, 0), 0x7F000000u);
  sub_graphics_put(1, 0, w.el(), 0, 0, 0);  // no blending: a plain XOR
  EXPECT_EQ(px32(im, 1, 0), 0xFF102030u ^ 0x80FFFFFFu);
}

TEST_F(GetPutTest, XorTwiceRestoresAndColourSkips) {
  image_record *im = page(32, 32, 13, [](int x, int y) { return (uint32)((x * 31 + y * 17) & 255); });
  std::vector<uint8> before(im->image_data, im->image_data + 32 * 32);
  array_image a(4 + 64);
  sub_graphics_get(3, 5, 10, 12, a.el(), 0, 0);
  sub_graphics_put(20, 1, a.el(), 0, 0, 0);
  EXPECT_NE(std::vector<uint8>(im->image_data, im->image_data + 32 * 32), before);
  sub_graphics_put(20, 1, a.el(), 5, 0, 0);
  EXPECT_EQ(std::vector<uint8>(im->image_data, im->image_data + 32 * 32), before);

  // A colour leaves the page wherever the array pixel equals it, whatever the action.
  array_image b(4 + 4);
  b.bytes = {16, 0, 2, 0, 3, 7, 3, 9};
  b.element.address = (uint64)(uintptr_t)b.bytes.data();
  for (int32 action : {1, 2, 3, 4, 5}) {
    im = page(4, 4, 13, [](int, int) { return 0x40u; });
    sub_graphics_put(0, 0, b.el(), action, 0x103, 4);  // 0x103 reduced to 3
    EXPECT_EQ(px8(im, 0, 0), 0x40) << action;
    EXPECT_EQ(px8(im, 0, 1), 0x40) << action;
    EXPECT_NE(px8(im, 1, 0), 0x40) << action;
    EXPECT_NE(px8(im, 1, 1), 0x40) << action;
  }
}

TEST_F(GetPutTest, PutClipPenAndRefusals) {
  array_image a(4 + 100);
  a.bytes[0] = 80, a.bytes[1] = 0, a.bytes[2] = 10, a.bytes[3] = 0;
  for (int i = 0; i < 100; i++) a.bytes[4 + i] = (uint8)(i + 1);
  image_record *im = page(20, 20, 13, [](int, int) { return 0u; });
  sub_graphics_put(-5, -5, a.el(), 1, 0, 0);
  EXPECT_EQ(take_error(), 5);
  EXPECT_TRUE(lit(im).empty());
  sub_graphics_put(-5, -5, a.el(), 1, 0, 2);
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(px8(im, 0, 0), 56);  // array pixel (5, 5)
  EXPECT_EQ(px8(im, 4, 4), 100);
  EXPECT_EQ(lit(im).size(), 25u);

  // STEP moves the pen; a plain point does not.
  im->pen_x = 3, im->pen_y = 4;
  sub_graphics_put(5, 5, a.el(), 1, 0, 0);
  EXPECT_EQ(im->pen_x, 3);
  sub_graphics_put(1, 1, a.el(), 1, 0, 1);
  EXPECT_EQ(im->pen_x, 4);
  EXPECT_EQ(px8(im, 4, 5), 1);

  // Refusals: a short array, an odd field on a 2-bit page, a field that is no
  // multiple of 8 on an 8-bit page, data beyond the array.
  array_image tiny(3), odd(4 + 10), eight(4 + 10), short_data(4 + 99);
  odd.bytes[0] = 3, odd.bytes[1] = 0, odd.bytes[2] = 1, odd.bytes[3] = 0;
  eight.bytes[0] = 12, eight.bytes[1] = 0, eight.bytes[2] = 1, eight.bytes[3] = 0;
  memcpy(short_data.bytes.data(), a.bytes.data(), 4);
  struct {
    int32 mode;
    array_image *arr;
  } refusals[] = {{13, &tiny}, {1, &odd}, {13, &eight}, {13, &short_data}};
  for (auto &r : refusals) {
    page(20, 20, r.mode, [](int, int) { return 0u; });
    sub_graphics_put(0, 0, r.arr->el(), 1, 0, 0);
    EXPECT_EQ(take_error(), 5) << r.mode;
  }
  sub__dest(0);
  sub_graphics_put(0, 0, a.el(), 1, 0, 0);
  EXPECT_EQ(take_error(), 5);
}

TEST_F(GetPutTest, EightBitImageOnATwoBitPage) {
  // Field 8 x 2 = 16 reads as 8 pixels of 2 bits: 2 bytes a row, checked so.
  array_image a(4 + 4);
  a.bytes = {16, 0, 2, 0, 0x1B, 0xE4, 0xFF, 0x00};
  a.element.address = (uint64)(uintptr_t)a.bytes.data();
  image_record *im = page(16, 4, 1, [](int, int) { return 0u; });
  sub_graphics_put(0, 0, a.el(), 1, 0, 0);
  EXPECT_EQ(take_error(), 0);
  uint8 want[2][8] = {{0, 1, 2, 3, 3, 2, 1, 0}, {3, 3, 3, 3, 0, 0, 0, 0}};
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < 8; x++) EXPECT_EQ(px8(im, x, y), want[y][x]) << x << "," << y;
  a.element.length = 7;
  sub_graphics_put(0, 0, a.el(), 1, 0, 0);
  EXPECT_EQ(take_error(), 5);
}
