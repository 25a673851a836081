// Glyph drawing: one character into a text cell or as a glyph of the page's
// font at the text cursor or a pixel position, in the three print modes;
// _PRINTSTRING.
#include <SDL/SDL_ttf.h>
#include <cmath>
#include "runtime/screen/screen.h"
#include "runtime/base/base.h"

// Turns character codes into text cells or clipped pixels. On graphics pages glyph_draw takes a
// built-in bitmap or has a loaded font render a surface, passes it to draw_mask or draw_shaded,
// and returns the advance in pixels; both write through glyph_target, which holds the clip
// rectangle. page_put_char places a character at the text cursor of the current destination image
// and leaves moving the cursor to its caller. sub__printstring works from the graphics pen instead
// and adds up the advances of page_put_char_xy to place each next character.
int32 page_font(const image_record *im) {
  int32 f = im->font_number;
  if (!im->is_text && (f == 9 || f == 15 || f == 17)) return f - 1;  // doubled forms draw single
  return f;
}

// The low four foreground bits stay in place, the background goes to bit 4 and up, and foreground
// bit 4 lands in bit 7. Foreground 30 on background 1 gives (2 + 16) * 8 + 14 = 158.
uint8 text_attribute(const image_record *im) {
  return (uint8)(((2 * im->back_color + (im->fore_color & 16)) * 8 + (im->fore_color & 15)) & 255);
}

// Pixels outside the clip rectangle are skipped, so a glyph never writes
// beyond the image, however small.
struct glyph_target {
  image_record *im;
  int32 left, top, right, bottom;
  // Bounds are inclusive. Coordinates are 64-bit so that a start near the int32 limit plus a
  // column cannot wrap back into the rectangle; narrowing is harmless after the test.
  void put(int64 x, int64 y, uint32 colour) const {
    if (x >= left && x <= right && y >= top && y <= bottom) image_pixel_write(im, (int32)x, (int32)y, colour);
  }
};

// Draws a glyph of width w and h rows; ink(col, row) tells ink pixels.
template <typename Ink> static void draw_mask(const glyph_target &t, int32 x, int32 y, int32 w, int32 h, Ink ink) {
  image_record *im = t.im;
  uint32 fore = im->fore_color, back = im->back_color;
  // Mode 1 leaves background pixels untouched, mode 2 paints only the background, and any other
  // value paints both.
  int32 mode = im->text_print_mode;
  for (int32 row = 0; row < h; row++)
    for (int32 col = 0; col < w; col++) {
      bool on = ink(col, row);
      if (on && mode != 2) t.put((int64)x + col, (int64)y + row, fore);
      else if (!on && mode != 1) t.put((int64)x + col, (int64)y + row, back);
    }
}

// Anti-aliased glyph of coverage values on a blending 32-bit image.
static void draw_shaded(const glyph_target &t, int32 x, int32 y, SDL_Surface *s, int32 w, int32 h) {
  image_record *im = t.im;
  uint32 fore = im->fore_color, back = im->back_color;
  int32 fa = fore >> 24, ba = back >> 24, mode = im->text_print_mode;
  const uint8 *px = (const uint8 *)s->pixels;
  for (int32 row = 0; row < h; row++)
    for (int32 col = 0; col < w; col++) {
      // Glyph row 0 reads surface row 1; places past the surface's edges count as zero coverage,
      // since w and h come from the font's metrics and may exceed it.
      int32 v = (row + 1 < s->h && col < s->w) ? px[(row + 1) * s->pitch + col] : 0;
      uint32 c;
      if (mode == 1) {
        if (!v) continue;
        // Adding 1 to the alpha lets the shift by 8 keep full strength: 255 * 256 >> 8 is 255.
        c = (uint32)((v * (fa + 1)) >> 8) << 24 | (fore & 0xFFFFFF);
      } else if (mode == 2) {
        if (v == 255) continue;
        c = (uint32)(((255 - v) * (ba + 1)) >> 8) << 24 | (back & 0xFFFFFF);
      } else {
        float tt = (255 - v) / 255.0f;
        float alpha = fa + (ba - fa) * tt;
        float ratio = fa ? (float)ba / fa : 100000.0f;
        float t2 = tt * ratio;
        if (t2 > 1) t2 = 1;
        uint32 out[3];
        for (int32 k = 0; k < 3; k++) {
          float f = (float)(fore >> (16 - 8 * k) & 255), b = (float)(back >> (16 - 8 * k) & 255);
          out[k] = (uint32)std::nearbyintf(f + (b - f) * t2);
        }
        c = (uint32)std::nearbyintf(alpha) << 24 | out[0] << 16 | out[1] << 8 | out[2];
      }
      t.put((int64)x + col, (int64)y + row, c);
    }
}

// Draws one character with its top-left corner at (x, y); returns the advance.
static int32 glyph_draw(const glyph_target &t, int32 x, int32 y, uint32 character) {
  image_record *im = t.im;
  int32 font = page_font(im);
  int32 h = font_height[font];
  if (font < 32) {
    uint8 c = (uint8)character;
    // Font 14 shares the 16-row glyphs but starts 8 bytes, one row, further down.
    const uint8 *g = font == 8 ? font8_glyphs + c * 64 : font16_glyphs + c * 128 + (font == 14 ? 8 : 0);
    draw_mask(t, x, y, 8, h, [g](int32 col, int32 row) { return g[row * 8 + col] != 0; });
    return 8;
  }
  bool solid = ttf_draws_solid(font, im);
  SDL_Surface *s = ttf_glyph_render(font, character, !solid);
  if (!s) return 0;
  // A width of 0 marks a proportional font, whose advance is the rendered surface's width.
  int32 w = font_width[font] ? font_width[font] : s->w;
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  if (solid) {
    const uint8 *px = (const uint8 *)s->pixels;
    int32 sw = s->w, sh = s->h, pitch = s->pitch;
    draw_mask(t, x, y, w, h,
              [=](int32 col, int32 row) { return row + 1 < sh && col < sw && px[(row + 1) * pitch + col] != 0; });
  } else {
    draw_shaded(t, x, y, s, w, h);
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  ttf_glyph_free(s);
  return w;
}

void page_put_char(int32 character) {
  image_record *im = dest_image.rec;
  if (im->is_text) {
    int32 row = im->cursor_row, col = im->cursor_column;
    // A cursor outside the page writes nothing; this also keeps the cell index below within the
    // page.
    if (row < 1 || row > im->image_height || col < 1 || col > im->image_width) return;
    size_t cell = (size_t)(row - 1) * im->image_width + (col - 1);
    ((uint16 *)im->image_data)[cell] = (uint16)((uint8)character | text_attribute(im) << 8);
    if (im->cell_marks || print_line_drawing) cell_mark_put(im, cell);
    return;
  }
  int32 font = page_font(im);
  // With a proportional font the cursor column counts pixels rather than character cells.
  int32 x = font_width[font] ? (im->cursor_column - 1) * font_width[font] : im->cursor_column - 1;
  int32 y = (im->cursor_row - 1) * font_height[font];
  if (!(font >= 32 && (font_flags[font] & FONT_UNICODE))) character &= 255;
  glyph_target t{im, 0, 0, im->image_width - 1, im->image_height - 1};
  glyph_draw(t, x, y, (uint32)character);
}

int32 page_put_char_xy(int32 x, int32 y, int32 character, int32 image) {
  image_record *im = image_at(image);
  glyph_target t{im, im->viewport_x1, im->viewport_y1, im->viewport_x2, im->viewport_y2};
  return glyph_draw(t, x, y, (uint32)(character & 255));
}

// Must follow glyph_draw's choice of width and of solid or shaded rendering, or measured and drawn
// advances would differ.
int32 page_char_width(int32 character) {
  image_record *im = dest_image.rec;
  int32 font = page_font(im);
  if (font_width[font]) return font_width[font];
  if (!(font_flags[font] & FONT_UNICODE)) character &= 255;
  SDL_Surface *s = ttf_glyph_render(font, (uint32)character, !ttf_draws_solid(font, im));
  if (!s) return 0;
  int32 w = s->w;
  ttf_glyph_free(s);
  return w;
}

void sub__printstring(float x, float y, vxs *text, int32 image, int32 mask) {
  if (new_error) return;
  int32 index = mask & 2 ? image_handle_resolve(image) : dest_image.index;
  if (!index) return;
  image_record *im = image_at(index);
  if (im->is_text) {
    error(5);
    return;
  }
  // Empty text returns before the pen moves; otherwise the pen ends at the text's start, not its
  // end.
  if (!text->len) return;
  if (mask & 1) im->pen_x += x, im->pen_y += y;
  else im->pen_x = x, im->pen_y = y;
  int32 px, py;
  if (im->coordinate_mode == 2) {
    px = round_single(im->pen_x * im->window_scale_x + im->window_shift_x) + im->viewport_origin_x;
    py = round_single(im->pen_y * im->window_scale_y + im->window_shift_y) + im->viewport_origin_y;
  } else {
    px = round_single(im->pen_x);
    py = round_single(im->pen_y);
    if (im->coordinate_mode == 1) px += im->viewport_origin_x, py += im->viewport_origin_y;
  }
  // Summed in 64 bits so the loop stops before a position no longer fits the int32 argument.
  int64 at = px;
  for (uint32 i = 0; i < text->len && at <= INT32_MAX; i++) at += page_put_char_xy((int32)at, py, text->chr[i], index);
}
