// The message box drawn in the program's window: a caption bar, the text lines
// and Yes/No or OK buttons over the page, answered by keys or a mouse click.
// The caller waits on its own thread; the window thread draws the box in each
// refresh and hands it the keys and mouse buttons while it shows.
#include <SDL/SDL.h>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>
#include "runtime/screen/screen.h"
#include "runtime/base/base.h"
#include "runtime/platform/platform.h"

namespace {

// Shows a message box and blocks its caller until it is answered, passing one shared box between
// two threads. window_message_box fills the box under box_lock, raises showing and polls
// box_answer, while message_box_draw paints it and message_box_event turns input into an answer.
// Drawing also stores the button rectangles that later mouse events are tested against. The
// helpers that touch the box take no lock themselves and rely on their caller holding box_lock;
// showing and box_answer are atomic and are read without it.
struct box_button {
  const char *label;
  int32 answer;
  SDL_Rect at;
};

struct shown_box {
  std::string caption;
  std::vector<std::string> lines;
  std::vector<box_button> buttons;
  int32 selected = 0;
  int32 pressed = -1;  // the button a mouse press went down on
};

std::mutex box_lock;
shown_box box;
std::atomic<bool> showing{false};
// 0 stands for no answer yet, so a BOX_ANSWER value must not be 0.
std::atomic<int32> box_answer{0};

const int32 glyph_w = 8, glyph_h = 16, pad = 12, button_w = 72, button_h = 24, gap = 12;

void fill(SDL_Surface *s, int32 x, int32 y, int32 w, int32 h, uint32 rgb) {
  // SDL_Rect sizes are unsigned 16-bit: a width of -1 would turn into 65535.
  if (w <= 0 || h <= 0) return;
  SDL_Rect r;
  r.x = (Sint16)x, r.y = (Sint16)y, r.w = (Uint16)w, r.h = (Uint16)h;
  SDL_FillRect(s, &r, SDL_MapRGB(s->format, (uint8)(rgb >> 16), (uint8)(rgb >> 8), (uint8)rgb));
}

void frame(SDL_Surface *s, const SDL_Rect &r, int32 width, uint32 rgb) {
  fill(s, r.x, r.y, r.w, width, rgb);
  fill(s, r.x, r.y + r.h - width, r.w, width, rgb);
  fill(s, r.x, r.y, width, r.h, rgb);
  fill(s, r.x + r.w - width, r.y, width, r.h, rgb);
}

// Text in the 8 x 16 code page 437 glyphs, cut at max_chars.
void text_at(SDL_Surface *s, int32 x, int32 y, const std::string &text, size_t max_chars, uint32 rgb) {
  for (size_t i = 0; i < text.size() && i < max_chars; i++) {
    // The uint8 cast keeps characters from 128 up from giving a negative index; 'A' (65) starts at
    // byte 1040.
    const uint8 *rows = font16_rows + (size_t)(uint8)text[i] * 16;
    for (int32 gy = 0; gy < glyph_h; gy++)
      for (int32 gx = 0; gx < glyph_w; gx++)
        if (rows[gy] >> (7 - gx) & 1) fill(s, x + (int32)i * glyph_w + gx, y + gy, 1, 1, rgb);
  }
}

// Index of the button under a point, or -1. Right and bottom edges are exclusive, so a button not
// drawn yet, with its zero-sized rectangle, is not hit.
int32 button_at(int32 x, int32 y) {
  for (size_t i = 0; i < box.buttons.size(); i++) {
    const SDL_Rect &r = box.buttons[i].at;
    if (x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h) return (int32)i;
  }
  return -1;
}

// The first answer wins: the exchange succeeds only while box_answer is still 0, so a second key
// or click cannot replace it.
void answer_with(int32 answer) {
  int32 none = 0;
  box_answer.compare_exchange_strong(none, answer);
}

// A key the box knows; false for others.
bool box_key(SDLKey key) {
  int32 n = (int32)box.buttons.size();
  bool yesno = n == 2;
  switch (key) {
    case SDLK_y:
      if (yesno) answer_with(BOX_ANSWER_YES);
      return true;
    case SDLK_n:
      if (yesno) answer_with(BOX_ANSWER_NO);
      return true;
    case SDLK_o:
      if (!yesno) answer_with(BOX_ANSWER_OK);
      return true;
    case SDLK_ESCAPE: answer_with(yesno ? BOX_ANSWER_NO : BOX_ANSWER_OK); return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE: answer_with(box.buttons[(size_t)box.selected].answer); return true;
    case SDLK_LEFT:
    // Adding n - 1 steps back without a negative remainder: from 0 with two buttons, (0 + 2 - 1) %
    // 2 = 1.
    case SDLK_UP: box.selected = (box.selected + n - 1) % n; return true;
    case SDLK_RIGHT:
    case SDLK_DOWN:
    case SDLK_TAB: box.selected = (box.selected + 1) % n; return true;
    default: return false;
  }
}

}  // namespace

bool message_box_showing() { return showing; }

void message_box_draw(SDL_Surface *s) {
  std::lock_guard<std::mutex> hold(box_lock);
  const uint32 face = 0xC0C0C0, bar = 0x000080, ink = 0x000000, white = 0xFFFFFF, shade = 0x808080;
  size_t widest = box.caption.size();
  for (const std::string &line : box.lines) widest = std::max(widest, line.size());
  int32 n = (int32)box.buttons.size();
  int32 buttons_w = n * button_w + (n - 1) * gap;
  // A longest line of 20 characters needs 160 pixels, Yes/No needs 2 * 72 + 12 = 156, so the box
  // is 160 + 24 = 184 wide.
  int32 w = std::max((int32)widest * glyph_w, buttons_w) + 2 * pad;
  w = std::min(w, s->w);
  // Lines are cut, not wrapped, when the surface is narrow: 320 pixels leave (320 - 24) / 8 = 37
  // characters.
  size_t max_chars = (size_t)std::max(0, (w - 2 * pad) / glyph_w);
  int32 bar_h = glyph_h + 8;
  int32 h = bar_h + pad + (int32)box.lines.size() * glyph_h + pad + button_h + pad;
  // A box taller than the surface starts at row 0, which keeps the caption visible and lets the
  // bottom run off.
  int32 x = (s->w - w) / 2, y = std::max(0, (s->h - h) / 2);
  fill(s, x, y, w, h, face);
  SDL_Rect all;
  all.x = (Sint16)x, all.y = (Sint16)y, all.w = (Uint16)w, all.h = (Uint16)h;
  frame(s, all, 1, ink);
  fill(s, x + 1, y + 1, w - 2, bar_h - 1, bar);
  text_at(s, x + pad / 2, y + 4, box.caption, max_chars, white);
  int32 ty = y + bar_h + pad;
  for (const std::string &line : box.lines) {
    text_at(s, x + pad, ty, line, max_chars, ink);
    ty += glyph_h;
  }
  int32 bx = x + (w - buttons_w) / 2, by = ty + pad;
  for (int32 i = 0; i < n; i++) {
    box_button &b = box.buttons[(size_t)i];
    // Kept in the shared box because button_at tests clicks against these rectangles.
    b.at.x = (Sint16)(bx + i * (button_w + gap)), b.at.y = (Sint16)by;
    b.at.w = (Uint16)button_w, b.at.h = (Uint16)button_h;
    frame(s, b.at, i == box.selected ? 2 : 1, i == box.selected ? ink : shade);
    int32 len = (int32)strlen(b.label);
    text_at(s, b.at.x + (button_w - len * glyph_w) / 2, by + (button_h - glyph_h) / 2, b.label, 8, ink);
  }
}

bool message_box_event(const SDL_Event *e) {
  if (!showing) return false;
  std::lock_guard<std::mutex> hold(box_lock);
  switch (e->type) {
    // Reported as handled even when box_key does not know the key.
    case SDL_KEYDOWN: box_key(e->key.keysym.sym); return true;
    case SDL_KEYUP: return true;
    case SDL_MOUSEBUTTONDOWN:
      if (e->button.button == SDL_BUTTON_LEFT) {
        box.pressed = button_at(e->button.x, e->button.y);
        if (box.pressed >= 0) box.selected = box.pressed;
      }
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e->button.button == SDL_BUTTON_LEFT) {
        int32 at = button_at(e->button.x, e->button.y);
        // A click counts only when press and release hit the same button; releasing elsewhere
        // cancels it.
        if (at >= 0 && at == box.pressed) answer_with(box.buttons[(size_t)at].answer);
        box.pressed = -1;
      }
      return true;
    default: return false;
  }
}

int32 window_message_box(const char *text, const char *caption, int32 kind) {
  // The window thread cannot wait for its own events; a headless run has no window.
  if (on_window_thread()) return 0;
  char driver[32];
  if (!SDL_VideoDriverName(driver, sizeof driver) || std::strcmp(driver, "dummy") == 0) return 0;
  // The window exists from the first refresh on.
  for (int32 i = 0; i < 200 && !video_surface && !stop_program; i++) SDL_Delay(10);
  if (!video_surface || stop_program) return 0;
  {
    std::lock_guard<std::mutex> hold(box_lock);
    // Starting from a fresh box resets selected to 0 and pressed to -1, so Return answers with the
    // first button by default.
    box = shown_box();
    box.caption = caption;
    // Splits at each newline and keeps empty lines: empty text gives one empty line, and a
    // trailing newline adds one.
    for (const char *p = text;;) {
      const char *end = std::strchr(p, '\n');
      box.lines.emplace_back(p, end ? (size_t)(end - p) : std::strlen(p));
      if (!end) break;
      p = end + 1;
    }
    if (kind == BOX_YESNO) box.buttons = {{"Yes", BOX_ANSWER_YES, {}}, {"No", BOX_ANSWER_NO, {}}};
    else box.buttons = {{"OK", BOX_ANSWER_OK, {}}};
  }
  // Cleared before showing is raised; events are accepted from then on, and a later reset could
  // wipe out a real answer.
  box_answer = 0;
  showing = true;
  window_drawn = 0;
  // Without automatic refresh the window thread draws nothing: the caller does.
  for (int32 pass = 0; box_answer == 0 && !stop_program && !close_program; pass++) {
    // Every third 10 ms pass redraws, roughly every 30 ms.
    if (auto_refresh != 1 && pass % 3 == 0) display_refresh();
    SDL_Delay(10);
  }
  // Lowered before the last refresh so that the box no longer counts as showing when the page is
  // redrawn.
  showing = false;
  window_drawn = 0;
  if (auto_refresh != 1) display_refresh();
  int32 answer = box_answer.exchange(0);
  if (answer) return answer;
  // The wait ended because the program is stopping or closing; the result is the same as for
  // Escape.
  return kind == BOX_YESNO ? BOX_ANSWER_NO : BOX_ANSWER_OK;
}
