// Default palettes (VGA mode 13h and the 64 EGA colours), the palette of each
// screen mode, and the blend tables that 32-bit pixel writers look up.
#include <cmath>
#include <cstdlib>
#include "runtime/screen/screen.h"

// Fills the default colour tables, copies the right part of them into an image's palette by screen
// mode, and precomputes the blend results for 32-bit pixels. palettes_init has to run before
// image_restore_palette, which reads both tables. blend_tables_build stands apart from the
// palettes and must run before a lookup in its tables, whose pointers are null until then.
uint32 default_palette[256];
uint32 ega_palette[64];
uint8 *blend_color_table = nullptr;
uint8 *blend_alpha_table = nullptr;

static uint32 dac_rgb(int r, int g, int b) {
  // Scales a 6-bit level to 8 bits with rounding: 0 stays 0, 16 becomes 65, 31 becomes 125 and 63
  // becomes 255.
  auto level = [](int c) { return (uint32)std::lround(c * 255.0 / 63.0); };
  return 0xFF000000u | level(r) << 16 | level(g) << 8 | level(b);
}

void palettes_init() {
  static const uint32 base16[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (int i = 0; i < 16; i++) default_palette[i] = 0xFF000000u | base16[i];
  static const int greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  for (int i = 0; i < 16; i++) default_palette[16 + i] = dac_rgb(greys[i], greys[i], greys[i]);
  // Nine rings of 24 hues; each ring walks blue-magenta-red-yellow-green-cyan.
  static const int levels[9][5] = {{0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
                                   {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
                                   {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
  // Each number picks one of the five levels in a ring's row: {0, 0, 4} in the first ring gives
  // levels 0, 0, 63, pure blue at index 32.
  static const uint8 walk[24][3] = {{0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3},
                                    {4, 0, 2}, {4, 0, 1}, {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0},
                                    {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0}, {0, 4, 0}, {0, 4, 1},
                                    {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4}};
  for (int k = 0; k < 9; k++)
    for (int p = 0; p < 24; p++)
      default_palette[32 + 24 * k + p] = dac_rgb(levels[k][walk[p][0]], levels[k][walk[p][1]], levels[k][walk[p][2]]);
  for (int i = 248; i < 256; i++) default_palette[i] = 0xFF000000u;
  for (int i = 0; i < 64; i++) {
    // Bits 0 to 2 add 0xAA to blue, green and red, bits 3 to 5 add 0x55. Index 20 sets bits 2 and
    // 4, giving AA5500, brown.
    uint32 r = 0xAA * (i >> 2 & 1) + 0x55 * (i >> 5 & 1);
    uint32 g = 0xAA * (i >> 1 & 1) + 0x55 * (i >> 4 & 1);
    uint32 b = 0xAA * (i & 1) + 0x55 * (i >> 3 & 1);
    ega_palette[i] = 0xFF000000u | r << 16 | g << 8 | b;
  }
}

// Does nothing without a palette. Entries that a mode does not list keep their old values.
void image_restore_palette(image_record *im) {
  uint32 *pal = im->image_palette;
  if (!pal) return;
  switch (im->screen_mode) {
    case 32: break;
    case 1: {
      static const int map[4] = {0, 3, 5, 7};
      for (int i = 0; i < 4; i++) pal[i] = default_palette[map[i]];
      break;
    }
    case 2:
    case 11:
      pal[0] = 0x00000000;
      pal[1] = 0x00FFFFFF;
      break;
    case 9: {
      // Colour 6 takes entry 20, brown, and colours 8 to 15 take the bright entries 56 to 63.
      static const int map[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
      for (int i = 0; i < 16; i++) pal[i] = ega_palette[map[i]];
      break;
    }
    case 10:
      pal[4] = 0;
      pal[5] = 4;
      pal[6] = 6;
      pal[7] = 8;
      break;
    case 13:
    case 256:
      for (int i = 0; i < 256; i++) pal[i] = default_palette[i];
      break;
    default:  // 0, 7, 8, 12
      for (int i = 0; i < 16; i++) pal[i] = default_palette[i];
      break;
  }
}

// Single precision, nearest with ties to even (the default rounding mode).
static uint8 round_byte(float v) { return (uint8)std::nearbyintf(v); }

// Only the first call builds. The colour pointer doubles as the built mark, so it is set last,
// after both tables are full.
void blend_tables_build() {
  if (blend_color_table) return;
  uint8 *colour = (uint8 *)malloc(256 * 256 * 256);
  uint8 *alpha = (uint8 *)malloc(256 * 256);
  if (!colour || !alpha) abort();
  uint8 *p = colour;
  // The running pointer fixes the index as alpha * 65536 + source * 256 + destination, which
  // pixel_blend relies on. Alpha 64 with source 200 over 100 gives 125.
  for (int a = 0; a < 256; a++) {
    float x = a / 255.0f;
    for (int s = 0; s < 256; s++)
      for (int d = 0; d < 256; d++) *p++ = round_byte(x * s + (1 - x) * d);
  }
  // Combined coverage of two alphas: 128 with 128 gives 192. The table is symmetric, so either
  // alpha may come first in the index.
  for (int a1 = 0; a1 < 256; a1++)
    for (int a2 = 0; a2 < 256; a2++)
      alpha[a1 * 256 + a2] = round_byte((1 - (1 - a1 / 255.0f) * (1 - a2 / 255.0f)) * 255);
  blend_alpha_table = alpha;
  blend_color_table = colour;
}
