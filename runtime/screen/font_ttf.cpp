// TrueType fonts through SDL_ttf: _LOADFONT with its height fitting, rendering
// of single characters, and _PRINTWIDTH.
#include <SDL/SDL_ttf.h>
#include <cmath>
#include <cstdlib>
#include <string>
#include "runtime/screen/screen.h"
#include "runtime/base/base.h"
#include "runtime/io/io.h"

// Opens scalable fonts at a fitting size and renders their characters through SDL_ttf.
// func__loadfont parses the options and hands over to font_load_ttf, which fills one index of the
// shared font tables; the render functions and func__printwidth then work from that index.
// Rendering goes through the single shared ttf_text_buffer, which must be filled just before each
// render call.
static TTF_Font *open_at(const char *file, int32 points) {
  if (points < 1) points = 1;
  return TTF_OpenFont(file, points);
}

// The TrueType engine starts with the first font; its quit routine runs at exit.
static bool ttf_engine_start() {
  if (TTF_WasInit()) return true;
  if (TTF_Init() != 0) return false;
  std::atexit(TTF_Quit);
  return true;
}

int32 font_load_ttf(const char *file, double size, int32 options) {
  if (!ttf_engine_start()) return 0;
  // Loaded fonts take the first free slot from 32 up, so 0 can stand for failure.
  int32 slot = 32;
  while (slot < FONT_COUNT && font_slot[slot]) slot++;
  if (slot == FONT_COUNT) return 0;
  TTF_Font *f;
  int32 h;
  if (size < 1) {
    // A size below 1 gives the point size in thousandths: 0.0125 opens at 12 points. The height
    // then follows from the font.
    f = open_at(file, (int32)std::floor(size * 1000));
    if (!f) return 0;
    h = TTF_FontHeight(f) - 2;
    if (h < 1) {
      TTF_CloseFont(f);
      return 0;
    }
  } else {
    // The recorded height is two less than SDL_ttf's, so the target is two more. For size 16 the
    // target is 18; if the font measures 1150 at 1000 points, 18 * 1000 / 1150 = 15.65 gives a
    // first try of 15 points.
    int32 want = (int32)std::nearbyint(size) + 2;
    f = open_at(file, 1000);
    if (!f) return 0;
    int32 line = TTF_FontHeight(f);
    TTF_CloseFont(f);
    if (line < 1) return 0;  // a broken font with no line height
    int32 points = (int32)std::floor(want * (1000.0 / line));
    f = open_at(file, points);
    // Rounding and hinting can leave the real height off the target, so a neighbouring point size
    // is tried.
    if (f && TTF_FontHeight(f) > want) {
      TTF_CloseFont(f);
      f = open_at(file, points - 1);
    }
    if (f && TTF_FontHeight(f) < want) {
      TTF_CloseFont(f);
      f = open_at(file, points + 1);
    }
    if (!f) return 0;
    // The requested height is recorded even if no tried size matches it exactly.
    h = want - 2;
  }
  // The low three bits match SDL_ttf's bold, italic and underline style bits.
  TTF_SetFontStyle(f, options & 7);
  font_slot[slot] = f;
  font_flags[slot] = options;
  font_height[slot] = h;
  // Width 0 marks a font whose characters must be measured one by one.
  font_width[slot] = 0;
  if (options & FONT_MONOSPACE) {
    SDL_Surface *space = nullptr;
    // ttf_glyph_render reads font_slot and font_flags, so both are set before this call. A face
    // that isn't fixed-width leaves space null, and the load is undone.
    if (TTF_FontFaceIsFixedWidth(f)) space = ttf_glyph_render(slot, 32, false);
    if (!space) {
      TTF_CloseFont(f);
      font_slot[slot] = nullptr;
      return 0;
    }
    font_width[slot] = space->w;
    ttf_glyph_free(space);
  }
  return slot;
}

// Renders what ttf_text_buffer holds.
static SDL_Surface *ttf_buffer_render(int32 font, bool shaded) {
  SDL_Color ink = {255, 255, 255, 0}, paper = {0, 0, 0, 0};
  SDL_Surface *s = shaded ? TTF_RenderUNICODE_Shaded(font_slot[font], ttf_text_buffer, ink, paper)
                          : TTF_RenderUNICODE_Solid(font_slot[font], ttf_text_buffer, ink);
  // Callers get surfaces with one byte per pixel or null; any other format is freed here.
  if (s && s->format->BytesPerPixel != 1) {
    SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}

// For a FONT_UNICODE font the whole value is the code point; otherwise its low byte goes through
// code_point_map. The caller owns the surface and returns it with ttf_glyph_free.
SDL_Surface *ttf_glyph_render(int32 font, uint32 character, bool shaded) {
  uint8 byte = (uint8)character;
  if (font_flags[font] & FONT_UNICODE) ttf_text_prepare(font, &character, 1);
  else ttf_text_prepare(font, &byte, 1);
  if (!ttf_text_buffer) return nullptr;
  return ttf_buffer_render(font, shaded);
}

SDL_Surface *ttf_code_point_render(int32 font, uint32 code_point) {
  uint32 none = 0;  // one character of either width, replaced below
  ttf_text_prepare(font, &none, 1);
  if (!ttf_text_buffer) return nullptr;
  // Bypasses code_point_map by overwriting the prepared character; the terminator behind it stays.
  // Only the low 16 bits of the code point are kept.
  ttf_text_buffer[0] = (uint16)code_point;
  return ttf_buffer_render(font, false);
}

void ttf_glyph_free(SDL_Surface *s) { SDL_FreeSurface(s); }

// A font that can't be opened or fitted gives -1 without raising an error here, while a bad option
// or a size below 0.001 raises error 5 and gives 0.
int32 func__loadfont(vxs *file, double size, vxs *options, int32 passed) {
  if (new_error) return 0;
  if (size < 0.001) {
    error(5);
    return 0;
  }
  if (size >= 1000.5) return 0;
  int32 bits = 0;
  if (passed && options->len) {
    static const char *names[6] = {"BOLD", "ITALIC", "UNDERLINE", "DONTBLEND", "MONOSPACE", "UNICODE"};
    std::string text((const char *)options->chr, options->len);
    size_t start = 0;
    while (true) {
      size_t comma = text.find(',', start);
      std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      size_t a = part.find_first_not_of(' '), b = part.find_last_not_of(' ');
      part = a == std::string::npos ? "" : part.substr(a, b - a + 1);
      for (char &c : part) c = (char)toupper((unsigned char)c);
      int32 bit = 0;
      for (int32 i = 0; i < 6; i++)
        if (part == names[i]) bit = 1 << i;
      // Unknown, repeated and empty names are all refused, so "BOLD,,ITALIC" fails. Blanks around
      // a name and its case don't matter.
      if (!bit || (bits & bit)) {
        error(5);
        return 0;
      }
      bits |= bit;
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  if (path_refused(file->chr, file->len)) return 0;  // a zero byte inside: error 64, as OPEN
  std::string name = case_blind_name(os_path(file->chr, file->len));
  int32 font = font_load_ttf(name.c_str(), size, bits);
  return font ? font : -1;
}

// Whether glyphs of a loaded font are drawn solid (no anti-aliasing) on an image.
bool ttf_draws_solid(int32 font, const image_record *im) {
  return im->pixel_bytes == 1 || im->blend_off || (font_flags[font] & FONT_DONTBLEND);
}

int32 func__printwidth(vxs *text, int32 handle, int32 passed) {
  if (new_error) return 0;
  int32 index = passed ? image_handle_resolve(handle) : dest_image.index;
  if (!index) return 0;
  image_record *im = image_at(index);
  if (im->is_text) {
    error(5);
    return 0;
  }
  int32 font = im->font_number;
  if (font < 32) return (int32)text->len * 8;
  int32 width = 0;
  for (uint32 i = 0; i < text->len; i++) {
    SDL_Surface *s = ttf_glyph_render(font, text->chr[i], !ttf_draws_solid(font, im));
    if (!s) return 0;
    // Each byte is rendered alone and the widths are added, so no kerning between neighbours is
    // counted. A fixed font_width replaces the surface's own width.
    width += font_width[font] ? font_width[font] : s->w;
    ttf_glyph_free(s);
  }
  return width;
}
