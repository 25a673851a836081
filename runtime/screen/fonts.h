// Fonts: the built-in code page 437 bitmap fonts, TrueType fonts through
// SDL_ttf, the font queries, _PRINTMODE, _MAPUNICODE, and glyph drawing.
#pragma once
#include "runtime/base/types.h"

struct vxs;
struct image_record;
typedef struct _TTF_Font TTF_Font;

const int32 FONT_COUNT = 1024;
enum : int32 {
  FONT_BOLD = 1,
  FONT_ITALIC = 2,
  FONT_UNDERLINE = 4,
  FONT_DONTBLEND = 8,
  FONT_MONOSPACE = 16,
  FONT_UNICODE = 32
};
extern TTF_Font *font_slot[FONT_COUNT];
extern int32 font_height[FONT_COUNT];
extern int32 font_width[FONT_COUNT];
extern int32 font_flags[FONT_COUNT];

// Generated tables (glyph_tables.cpp): one byte per glyph row, bit 7 leftmost.
extern const uint8 font8_rows[256 * 8];
extern const uint8 font16_rows[256 * 16];
extern const uint16 cp437_code_points[256];

// Glyphs one byte per pixel, 255 ink and 0 background, 8 bytes per row.
extern uint8 font8_glyphs[256 * 64];
extern uint8 font16_glyphs[256 * 128];
extern uint16 code_point_map[256];

// Sets the built-in metrics, expands the glyphs, resets code_point_map and
// empties the TrueType slots (start-up).
void fonts_init();
bool font_is_builtin(int32 font);
bool font_exists(int32 font);  // built-in (8, 9, 14, 15, 16, 17) or loaded

int32 func__loadfont(vxs *file, double size, vxs *options, int32 passed);
int32 font_load_ttf(const char *file, double size, int32 options);
void sub__font(int32 font, int32 handle, int32 mask);
int32 func__font(int32 handle, int32 passed);
int32 func__fontwidth(int32 font, int32 passed);
int32 func__fontheight(int32 font, int32 passed);
void sub__freefont(int32 font);
void sub__printmode(int32 alternative, int32 handle, int32 passed);
int32 func__printmode(int32 handle, int32 passed);
int32 func__printwidth(vxs *text, int32 handle, int32 passed);
void sub__mapunicode(int32 code_point, int32 code);
int32 func__mapunicode(int32 code);
int32 image_set_font(int32 font, image_record *im);
extern uint16 *ttf_text_buffer;
void ttf_text_prepare(int32 font, const void *characters, int32 count);

// Renders one character of a loaded font to an 8-bit surface (solid: ink non-0;
// shaded: coverage 0-255). Returns the surface, or null; free with ttf_glyph_free.
struct SDL_Surface;
SDL_Surface *ttf_glyph_render(int32 font, uint32 character, bool shaded);
// The same, solid, for a code point as it is (no _MAPUNICODE map).
SDL_Surface *ttf_code_point_render(int32 font, uint32 code_point);
void ttf_glyph_free(SDL_Surface *s);
bool ttf_draws_solid(int32 font, const image_record *im);

// Glyph drawing.
// The font a page draws with: on graphics pages 9, 15 and 17 draw as 8, 14, 16.
int32 page_font(const image_record *im);
uint8 text_attribute(const image_record *im);  // PRINT attribute of a text cell
void page_put_char(int32 character);
int32 page_put_char_xy(int32 x, int32 y, int32 character, int32 image);
int32 page_char_width(int32 character);
void sub__printstring(float x, float y, vxs *text, int32 image, int32 mask);
