// The input-method overlay: a composition drawn in up to three segments with the
// clause being converted in inverse colours and a caret at the cursor, and the
// window loop's input-method steps that fill it and type committed text.
#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>
#include <algorithm>
#include <new>
#include <vector>
#include "runtime/input/input_method.h"
#include "runtime/input/keyboard.h"
#include "runtime/screen/screen.h"

TTF_Font *ime_font = nullptr;
int32 ime_font_failed = 0;
// A font of the working folder first, then fonts with wide coverage that Debian
// installs (the second with fonts-droid-fallback, the third with fonts-dejavu-core).
const char *ime_font_paths[ime_font_path_count] = {"cyberbit.ttf",
                                                   "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
                                                   "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

namespace {

// Every font of ime_font_paths that loaded, in order. No one font holds every
// glyph (the CJK fallback font has no Latin letters and no "|", DejaVu Sans no
// CJK), so a character that the font in hand lacks is drawn with the first of
// these that has it.
std::vector<TTF_Font *> ime_fonts;

TTF_Font *font_for(TTF_Font *font, uint16 unit) {
  if (TTF_GlyphIsProvided(font, unit)) return font;
  for (TTF_Font *f : ime_fonts)
    if (TTF_GlyphIsProvided(f, unit)) return f;
  return font;
}

constexpr uint32 BLACK = 0, WHITE = 0xFFFFFFFF;

SDL_Color colour(uint32 v) {
  SDL_Color c;
  c.r = (Uint8)(v >> 16), c.g = (Uint8)(v >> 8), c.b = (Uint8)v, c.unused = 0;
  return c;
}

// y moves a piece of another font onto the baseline of the first.
int32 blit_rendered(SDL_Surface *rendered, SDL_Surface *surface, int32 x, int32 y = 0) {
  if (!rendered) return 0;
  SDL_Rect at;
  at.x = (Sint16)x, at.y = (Sint16)y, at.w = at.h = 0;
  SDL_BlitSurface(rendered, nullptr, surface, &at);
  int32 w = rendered->w;
  SDL_FreeSurface(rendered);
  return w;
}

// One piece of units rendered at x, each run of units that one font draws at a
// time; its width, or -1 when a copy cannot be made.
int32 draw_piece(SDL_Surface *surface, TTF_Font *font, const uint16 *units, int32 count, int32 x, uint32 foreground,
                 uint32 background) {
  int32 width = 0;
  for (int32 first = 0; first < count;) {
    TTF_Font *run = font_for(font, units[first]);
    int32 end = first + 1;
    while (end < count && font_for(font, units[end]) == run) end++;
    std::vector<uint16> copy;
    try {
      copy.assign(units + first, units + end);
      copy.push_back(0);
    } catch (const std::bad_alloc &) {
      return -1;
    }
    SDL_Surface *rendered = TTF_RenderUNICODE_Shaded(run, copy.data(), colour(foreground), colour(background));
    width += blit_rendered(rendered, surface, x + width, TTF_FontAscent(font) - TTF_FontAscent(run));
    first = end;
  }
  return width;
}

struct segment {
  int32 first, count;
  bool inverse;
};

}  // namespace

bool ime_overlay_create() {
  ime_overlay = SDL_CreateRGBSurface(SDL_SWSURFACE, 2048, 32, 32, 0, 0, 0, 0);
  return ime_overlay != nullptr;
}

int32 ime_draw_caret(SDL_Surface *surface, TTF_Font *font, int32 x) {
  TTF_Font *f = font_for(font, '|');
  return blit_rendered(TTF_RenderUTF8_Shaded(f, "|", colour(BLACK), colour(WHITE)), surface, x,
                       TTF_FontAscent(font) - TTF_FontAscent(f));
}

int32 ime_draw_text(SDL_Surface *surface, TTF_Font *font, const uint16 *text, int32 x, uint32 foreground,
                    uint32 background, int32 caret) {
  int32 n = wide_length(text), width = 0;
  auto piece = [&](int32 first, int32 count) {
    int32 w = draw_piece(surface, font, text + first, count, x + width, foreground, background);
    if (w < 0) return false;
    width += w;
    return true;
  };
  if (caret == -1) {
    if (!piece(0, n)) return -1;
  } else {
    caret = std::min(std::max(caret, 0), n);
    if (!piece(0, caret)) return -1;
    width += ime_draw_caret(surface, font, x + width);
    if (!piece(caret, n - caret)) return -1;
  }
  ime_overlay_width = x + width;
  return width;
}

// Positions come from the input method; they are held within the text, so no
// segment reaches past it.
int32 ime_draw_composition(SDL_Surface *surface, TTF_Font *font, int32 x) {
  static const uint16 empty[1] = {0};
  const uint16 *text = InputMethod_GetCurrentEditingString();
  if (!text) text = empty;
  int32 n = wide_length(text);
  int32 c = std::min(std::max(InputMethod_GetCurrentCursorPosition(), 0), n);
  int32 p = std::min(std::max(InputMethod_GetCurrentCompositionPosition(), 0), n);
  int32 l = std::min(std::max(InputMethod_GetCurrentCompositionLength(), 0), n - p);

  segment segments[3];
  int32 count;
  if (l == 0) segments[0] = {0, n, false}, count = 1;
  else if (p == 0 && l == n) segments[0] = {0, n, true}, count = 1;
  else if (p == 0) segments[0] = {0, l, true}, segments[1] = {l, n - l, false}, count = 2;
  else if (p + l < n)
    segments[0] = {0, p, false}, segments[1] = {p, l, true}, segments[2] = {p + l, n - p - l, false}, count = 3;
  else segments[0] = {0, p, false}, segments[1] = {p, l, true}, count = 2;

  // The caret goes to the first segment whose end is at or past the cursor.
  int32 caret_segment = count - 1;
  for (int32 i = 0; i < count; i++)
    if (c <= segments[i].first + segments[i].count) {
      caret_segment = i;
      break;
    }
  for (int32 i = 0; i < count; i++) {
    const segment &s = segments[i];
    std::vector<uint16> copy;
    try {
      copy.assign(text + s.first, text + s.first + s.count);
      copy.push_back(0);
    } catch (const std::bad_alloc &) {
      return 0;
    }
    int32 caret = i == caret_segment ? c - s.first : -1;
    int32 w = ime_draw_text(surface, font, copy.data(), x, s.inverse ? WHITE : BLACK, s.inverse ? BLACK : WHITE, caret);
    if (w < 0) return 0;
    x += w;
  }
  return 0;
}

void ime_window_pass() {
  if (ime_overlay_state != 0 && !ime_font && !ime_font_failed) {
    ime_fonts.clear();
    for (const char *path : ime_font_paths) {
      int32 slot = font_load_ttf(path, 29, 0);
      if (slot) ime_fonts.push_back(font_slot[slot]);
    }
    if (ime_fonts.empty()) ime_font_failed = 1;
    else ime_font = ime_fonts[0];
  }
  if (InputMethod_GetEventNumber() < 1) return;
  if (ime_overlay) SDL_FillRect(ime_overlay, nullptr, 0xFFFFFFFF);
  switch (InputMethod_GetCurrentMessage()) {
    case INPUT_METHOD_MESSAGE_CHANGE:
      if (ime_font && ime_overlay) ime_draw_composition(ime_overlay, ime_font, 0);
      break;
    case INPUT_METHOD_MESSAGE_RESULT: {
      const uint16 *text = InputMethod_GetCurrentEditingString();
      int32 n = wide_length(text);
      std::vector<uint32> characters((size_t)n + 1);
      convert_unicode(16, text, n * 2, 32, characters.data());
      for (int32 i = 0; i < n; i++) {
        key_press_unicode(characters[i]);
        key_release_unicode(characters[i]);
      }
      break;
    }
    default: break;
  }
  InputMethod_MoveNextEvent();
  SDL_Event expose;
  expose.type = SDL_VIDEOEXPOSE;
  SDL_PushEvent(&expose);
}

bool ime_key_down_translates() {
  int32 expected = 2;
  if (ime_overlay_state.compare_exchange_strong(expected, 3)) return false;
  return expected == 0;
}

bool ime_key_up_translates() {
  int32 expected = 3;
  if (ime_overlay_state.compare_exchange_strong(expected, 0)) return false;
  return expected == 0;
}
