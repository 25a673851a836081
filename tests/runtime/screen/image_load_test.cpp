// _LOADIMAGE: pictures written by the tests (8-bit and 24-bit BMP, a TGA with
// alpha, a paletted PNG with one transparent colour) loaded as 32-bit images,
// with their own palette, or matched to a paletted destination's colours.
#include <SDL/SDL.h>
#include <cstdio>
#include <string>
#include <vector>
#include "screen_fixture.h"
#include "support/media_bytes.h"
#include "support/temp_path.h"

namespace {

using ImageLoadTest = ScreenTest;

struct rgba {
  uint8 r, g, b, a;
};
using pixels = std::vector<std::vector<rgba>>;  // rows of pixels

void write_bytes(const std::string &path, const std::vector<uint8> &bytes) {
  FILE *f = fopen(path.c_str(), "wb");
  ASSERT_TRUE(f);
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

// A 24-bit BMP through SDL_SaveBMP.
std::string bmp24(const std::string &name, const pixels &p) {
  int w = (int)p[0].size(), h = (int)p.size();
  SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xFF0000, 0xFF00, 0xFF, 0);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      uint8 *q = (uint8 *)s->pixels + y * s->pitch + x * 3;
      uint32 c = SDL_MapRGB(s->format, p[y][x].r, p[y][x].g, p[y][x].b);
      memcpy(q, &c, 3);
    }
  std::string path = test_temp_path(name);
  EXPECT_EQ(SDL_SaveBMP(s, path.c_str()), 0);
  SDL_FreeSurface(s);
  return path;
}

// An 8-bit BMP through SDL_SaveBMP: rows of indices into a palette of its own.
std::string bmp8(const std::string &name, const std::vector<std::vector<uint8>> &idx, const std::vector<rgba> &pal) {
  int w = (int)idx[0].size(), h = (int)idx.size();
  SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0);
  std::vector<SDL_Color> colours;
  for (const rgba &c : pal) colours.push_back({c.r, c.g, c.b, 0});
  SDL_SetPalette(s, SDL_LOGPAL, colours.data(), 0, (int)colours.size());
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) ((uint8 *)s->pixels)[y * s->pitch + x] = idx[y][x];
  std::string path = test_temp_path(name);
  EXPECT_EQ(SDL_SaveBMP(s, path.c_str()), 0);
  SDL_FreeSurface(s);
  return path;
}

// An uncompressed 32-bit TGA with alpha, top row first, written byte by byte.
std::string tga32(const std::string &name, const pixels &p) {
  int w = (int)p[0].size(), h = (int)p.size();
  std::vector<uint8> b = {
      0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, (uint8)w, (uint8)(w >> 8), (uint8)h, (uint8)(h >> 8), 32, 8 | 0x20};
  for (const auto &row : p)
    for (const rgba &c : row) b.insert(b.end(), {c.b, c.g, c.r, c.a});
  std::string path = test_temp_path(name);
  write_bytes(path, b);
  return path;
}

void be32(std::vector<uint8> &b, uint32 v) {
  b.insert(b.end(), {(uint8)(v >> 24), (uint8)(v >> 16), (uint8)(v >> 8), (uint8)v});
}

void chunk(std::vector<uint8> &png, const char *type, const std::vector<uint8> &data) {
  be32(png, (uint32)data.size());
  std::vector<uint8> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  be32(png, crc32_of(std::string(body.begin(), body.end())));
}

// A paletted PNG (stored, not compressed) whose palette entry `clear` (unless -1)
// is fully transparent: SDL_image reads it as an 8-bit picture with a colour key
// and a palette of exactly its colours.
std::string png8(const std::string &name, const std::vector<std::vector<uint8>> &idx, const std::vector<rgba> &pal,
                 int clear) {
  int w = (int)idx[0].size(), h = (int)idx.size();
  std::vector<uint8> png = {137, 80, 78, 71, 13, 10, 26, 10}, ihdr, plte, trns, raw;
  be32(ihdr, w), be32(ihdr, h);
  ihdr.insert(ihdr.end(), {8, 3, 0, 0, 0});
  for (const rgba &c : pal) plte.insert(plte.end(), {c.r, c.g, c.b});
  for (int i = 0; i <= clear; i++) trns.push_back(i == clear ? 0 : 255);
  for (const auto &row : idx) {
    raw.push_back(0);  // no filter
    raw.insert(raw.end(), row.begin(), row.end());
  }
  std::string stored = zlib_stored(std::string(raw.begin(), raw.end()));
  std::vector<uint8> z(stored.begin(), stored.end());
  chunk(png, "IHDR", ihdr), chunk(png, "PLTE", plte);
  if (clear >= 0) chunk(png, "tRNS", trns);
  chunk(png, "IDAT", z);
  chunk(png, "IEND", {});
  std::string path = test_temp_path(name);
  write_bytes(path, png);
  return path;
}

int32 load(const std::string &path, int32 mode = 0, int32 passed = 0) {
  return func__loadimage(str(path), mode, passed);
}

const rgba RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255}, WHITE{255, 255, 255, 255},
    GREY{170, 170, 170, 255}, DARK{85, 85, 85, 255}, NONE{0, 0, 0, 0};

}  // namespace

TEST_F(ImageLoadTest, ThirtyTwoBitLoadsKeepColoursAndAlpha) {
  int32 h = load(bmp24("rgb.bmp", {{RED, GREEN, BLUE}, {WHITE, GREY, {1, 2, 3, 255}}}), 32, 1);
  ASSERT_LT(h, -1);
  image_record *im = rec(h);
  EXPECT_EQ(im->screen_mode, 32);
  EXPECT_EQ(im->image_width, 3);
  EXPECT_EQ(im->image_height, 2);
  EXPECT_EQ(px32(im, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(px32(im, 2, 0), 0xFF0000FFu);
  EXPECT_EQ(px32(im, 2, 1), 0xFF010203u);
  EXPECT_EQ(im->fore_color, 0xFFFFFFFFu);

  // Alpha is copied unchanged; a 32-bit destination needs no mode.
  dest_new(4, 4, 32);
  h = load(tga32("alpha.tga", {{{10, 20, 30, 0}, {10, 20, 30, 1}}, {{1, 2, 3, 128}, {200, 100, 50, 255}}}));
  ASSERT_LT(h, -1);
  im = rec(h);
  EXPECT_EQ(px32(im, 0, 0), 0x000A141Eu);
  EXPECT_EQ(px32(im, 1, 0), 0x010A141Eu);
  EXPECT_EQ(px32(im, 0, 1), 0x80010203u);
  EXPECT_EQ(px32(im, 1, 1), 0xFFC86432u);
}

TEST_F(ImageLoadTest, TrueColourMatchedToTheDestinationPalette) {
  std::string path = bmp24("match.bmp", {{RED, {0, 0, 170, 255}, {250, 250, 250, 255}, {80, 90, 80, 255}}});
  // SCREEN 13: the nearest of 256 colours; SCREEN 12: of the first 16 only.
  struct {
    int32 mode;
    uint8 want[4];
  } cases[] = {{13, {40, 1, 15, 22}}, {12, {4, 1, 15, 8}}};
  for (auto &c : cases) {
    vxg_screen(c.mode, 0, 0, 0, 0, 1);
    int32 h = load(path);
    ASSERT_LT(h, -1) << c.mode;
    image_record *im = rec(h);
    EXPECT_EQ(im->screen_mode, c.mode);
    EXPECT_EQ(im->clear_color, -1);
    for (int x = 0; x < 4; x++) EXPECT_EQ(px8(im, x, 0), c.want[x]) << c.mode << " " << x;
    EXPECT_EQ(memcmp(im->image_palette, dest_image->image_palette, 1024), 0);
  }
}

TEST_F(ImageLoadTest, TransparentPixelsTakeTheLeastUsedColour) {
  // SCREEN 13: entry 255 is unused, so it becomes the clear colour; alpha 1 to
  // 254 counts as opaque.
  vxg_screen(13, 0, 0, 0, 0, 1);
  int32 h = load(tga32("clear13.tga", {{NONE, {255, 0, 0, 1}, {255, 255, 255, 200}, {10, 20, 30, 0}}}));
  ASSERT_LT(h, -1);
  image_record *im = rec(h);
  EXPECT_EQ(im->clear_color, 255);
  EXPECT_EQ(func__clearcolor(h, 1), 255);
  uint8 want[4] = {255, 40, 15, 255};
  for (int x = 0; x < 4; x++) EXPECT_EQ(px8(im, x, 0), want[x]) << x;

  // SCREEN 12, every colour used and 7 least: 7 is the clear colour, and the
  // grey pixel takes its nearest other colour.
  vxg_screen(12, 0, 0, 0, 0, 1);
  std::vector<rgba> row;
  for (int i = 0; i < 16; i++) {
    uint32 c = dest_image->image_palette[i];
    rgba p{(uint8)(c >> 16), (uint8)(c >> 8), (uint8)c, 255};
    row.push_back(p);
    if (i != 7) row.push_back(p);
  }
  row.push_back(NONE);
  h = load(tga32("clear12.tga", {row}));
  ASSERT_LT(h, -1);
  im = rec(h);
  EXPECT_EQ(im->clear_color, 7);
  // Grey (at 14) is nearest to cyan, 3; only the transparent pixel takes 7.
  for (int x = 0; x < im->image_width; x++) {
    int want = x < 14 ? x / 2 : x == 14 ? 3 : x == 31 ? 7 : (x - 15) / 2 + 8;
    EXPECT_EQ(px8(im, x, 0), want) << x;
  }
}

TEST_F(ImageLoadTest, EightBitPicturesMappedThroughTheirPalette) {
  std::vector<rgba> pal = {{0, 0, 0, 255}, WHITE, {0, 0, 170, 255}, {250, 0, 0, 255}};
  std::vector<std::vector<uint8>> idx = {{0, 1, 2, 3}, {3, 2, 1, 0}};
  vxg_screen(13, 0, 0, 0, 0, 1);
  int32 h = load(bmp8("pal.bmp", idx, pal));
  ASSERT_LT(h, -1);
  image_record *im = rec(h);
  uint8 want[4] = {0, 15, 1, 40};
  for (int x = 0; x < 4; x++) EXPECT_EQ(px8(im, x, 0), want[x]) << x;
  EXPECT_EQ(px8(im, 0, 1), 40);
  EXPECT_EQ(im->clear_color, -1);

  // A transparent palette entry: its pixels take 255, nothing else does.
  h = load(png8("key.png", idx, pal, 2));
  ASSERT_LT(h, -1);
  im = rec(h);
  EXPECT_EQ(im->clear_color, 255);
  uint8 want_key[2][4] = {{0, 15, 255, 40}, {40, 255, 15, 0}};
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < 4; x++) EXPECT_EQ(px8(im, x, y), want_key[y][x]) << x << "," << y;
}

TEST_F(ImageLoadTest, ModeTwoFiftySixKeepsThePicturesOwnPalette) {
  std::vector<rgba> pal;
  for (int i = 0; i < 16; i++) pal.push_back({(uint8)(i * 16), (uint8)i, 7, 255});
  std::vector<std::vector<uint8>> idx = {{0, 5, 15, 9}};
  int32 h = load(png8("own.png", idx, pal, -1), 256, 1);
  ASSERT_LT(h, -1);
  image_record *im = rec(h);
  EXPECT_EQ(im->screen_mode, 256);
  for (int x = 0; x < 4; x++) EXPECT_EQ(px8(im, x, 0), idx[0][x]);
  EXPECT_EQ(im->image_palette[5], 0xFF500507u);
  EXPECT_EQ(im->image_palette[15], 0xFFF00F07u);
  for (int i = 16; i < 256; i++) EXPECT_EQ(im->image_palette[i], 0xFF000000u) << i;
  EXPECT_EQ(im->clear_color, -1);

  h = load(png8("own-key.png", idx, pal, 9), 256, 1);
  ASSERT_LT(h, -1);
  EXPECT_EQ(rec(h)->clear_color, 9);
  EXPECT_EQ(px8(rec(h), 3, 0), 9);
}

TEST_F(ImageLoadTest, RefusalsAndNames) {
  std::string path = bmp24("Mixed Case.bmp", {{RED}});
  // SCREEN 0 without a mode and modes other than 32 and 256 are error 5; a
  // 24-bit picture as mode 256 gives -1.
  struct {
    int32 mode, passed, error;
  } errors[] = {{0, 0, 5}, {13, 1, 5}, {0, 1, 5}, {32, 1, 0}};
  for (auto &e : errors) {
    int32 h = load(path, e.mode, e.passed);
    EXPECT_EQ(take_error(), e.error) << e.mode;
    EXPECT_EQ(h, e.error ? 0 : h) << e.mode;
  }
  // Nothing loaded: -1 without an error.
  vxg_screen(13, 0, 0, 0, 0, 1);
  std::string text = test_temp_path("not-a-picture.bmp");
  write_bytes(text, {'h', 'e', 'l', 'l', 'o'});
  for (const std::string &name : {std::string(), test_temp_path("missing.bmp"), text}) {
    EXPECT_EQ(load(name), -1) << name;
    EXPECT_EQ(take_error(), 0);
  }
  EXPECT_EQ(load(path, 256, 1), -1);  // not an 8-bit picture
  EXPECT_EQ(take_error(), 0);
  // A zero byte inside names no file: "Bad file name", never the picture before it.
  EXPECT_EQ(load(path + std::string(1, '\0') + "x", 32, 1), 0);
  EXPECT_EQ(take_error(), 64);
  // Backslashes as separators, and the name in another case.
  std::string backslashed = path;
  for (char &c : backslashed)
    if (c == '/') c = '\\';
  std::string upper = path;
  for (size_t i = path.rfind('/') + 1; i < upper.size(); i++) upper[i] = (char)toupper(upper[i]);
  for (const std::string &name : {backslashed, upper}) {
    int32 h = load(name, 32, 1);
    ASSERT_LT(h, -1) << name;
    EXPECT_EQ(px32(rec(h), 0, 0), 0xFFFF0000u);
  }
}
