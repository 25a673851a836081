// The input-method overlay drawn with DejaVuSans: the segments of a composition,
// the converted clause in inverse colours, the caret at the cursor, and the width
// of the drawn part.
#include <gtest/gtest.h>
#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>
#include <string>
#include <vector>
#include "runtime/base/base.h"
#include "runtime/input/input.h"
#include "runtime/screen/screen.h"

namespace {

const char *sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class Overlay : public ::testing::Test {
 protected:
  static TTF_Font *font;
  SDL_Surface *surface = nullptr;
  static void SetUpTestSuite() {
    if (!TTF_WasInit()) {
      ASSERT_EQ(TTF_Init(), 0);
    }
    font = TTF_OpenFont(sans, 29);
  }
  void SetUp() override {
    ASSERT_TRUE(font) << sans;
    while (InputMethod_GetEventNumber()) InputMethod_MoveNextEvent();
    surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 2048, 32, 32, 0, 0, 0, 0);
    SDL_FillRect(surface, nullptr, 0xFFFFFFFF);
  }
  void TearDown() override { SDL_FreeSurface(surface); }
  static int32 width(const std::u16string &s) {
    int w = 0, h = 0;
    TTF_SizeUNICODE(font, (const Uint16 *)s.c_str(), &w, &h);
    return w;
  }
  static int32 caret_width() {
    int w = 0, h = 0;
    TTF_SizeUTF8(font, "|", &w, &h);
    return w;
  }
  // The share of dark pixels in columns x0 to x1 - 1.
  double dark(int32 x0, int32 x1) {
    int32 count = 0;
    for (int32 y = 0; y < 32; y++)
      for (int32 x = x0; x < x1; x++) {
        Uint8 r, g, b;
        SDL_GetRGB(((Uint32 *)surface->pixels)[y * surface->pitch / 4 + x], surface->format, &r, &g, &b);
        count += r < 128;
      }
    return x1 > x0 ? (double)count / (32 * (x1 - x0)) : 0;
  }
};
TTF_Font *Overlay::font = nullptr;

TEST_F(Overlay, CompositionSegments) {
  // A piece is its units and whether it is inverse; "|" stands for the caret.
  struct piece {
    std::u16string units;
    bool inverse;
  };
  struct {
    std::u16string text;
    int32 cursor, position, length;
    std::vector<piece> pieces;
  } rows[] = {
      {u"abcd", 4, 0, 0, {{u"abcd", false}, {u"|", false}}},
      {u"abcd", 2, 1, 2, {{u"a", false}, {u"b", true}, {u"|", false}, {u"c", true}, {u"d", false}}},
      {u"abcd", 3, 0, 2, {{u"ab", true}, {u"c", false}, {u"|", false}, {u"d", false}}},
      {u"abcd", 1, 0, 2, {{u"a", true}, {u"|", false}, {u"b", true}, {u"cd", false}}},
      {u"abcd", 0, 0, 4, {{u"|", false}, {u"abcd", true}}},
      {u"abcd", 4, 2, 2, {{u"ab", false}, {u"cd", true}, {u"|", false}}},
      {u"", 0, 0, 0, {{u"|", false}}},
      // Positions past the text are held within it.
      {u"abcd", 100, 3, 50, {{u"abc", false}, {u"d", true}, {u"|", false}}},
      {u"abcd", -5, -2, 9, {{u"|", false}, {u"abcd", true}}},
  };
  for (auto &r : rows) {
    SDL_FillRect(surface, nullptr, 0xFFFFFFFF);
    ASSERT_EQ(InputMethod_PostEvent(1, (const uint16 *)r.text.c_str(), r.cursor, r.position, r.length), 0);
    EXPECT_EQ(ime_draw_composition(surface, font, 0), 0);
    InputMethod_MoveNextEvent();
    int32 x = 0;
    for (auto &p : r.pieces) {
      int32 pw = p.units == u"|" ? caret_width() : width(p.units);
      double d = dark(x, x + pw);
      if (p.inverse) EXPECT_GT(d, 0.5) << "inverse piece at " << x;
      else EXPECT_LT(d, 0.5) << "normal piece at " << x;
      EXPECT_GT(d, 0.0) << "something drawn at " << x;
      x += pw;
    }
    EXPECT_EQ(ime_overlay_width.load(), x) << r.cursor << " " << r.position << " " << r.length;
    EXPECT_EQ(dark(x, x + 50), 0.0);  // nothing past the drawn part
  }
}

TEST_F(Overlay, TextAndCaret) {
  const std::u16string text = u"\u65e5a";
  EXPECT_EQ(ime_draw_text(surface, font, (const uint16 *)text.c_str(), 7, 0, 0xFFFFFFFF, -1), width(text));
  EXPECT_EQ(ime_overlay_width.load(), 7 + width(text));
  EXPECT_EQ(ime_draw_caret(surface, font, 100), caret_width());
  EXPECT_GT(dark(100, 100 + caret_width()), 0.0);
  // A caret past the end stands after the text.
  EXPECT_EQ(ime_draw_text(surface, font, (const uint16 *)u"ab", 0, 0, 0xFFFFFFFF, 9), width(u"ab") + caret_width());
}

}  // namespace
