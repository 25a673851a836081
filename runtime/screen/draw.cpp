// DRAW: the interpreter of one-letter graphics commands (moves, colour, scale,
// turn, paint and executed string variables) and its number reader.
#include <cmath>
#include <cstring>
#include "runtime/screen/screen.h"
#include "runtime/base/base.h"

namespace {

// Interprets DRAW strings. sub_draw turns the image's logical pen position into pixel coordinates,
// then draw_run::run walks the string, handling X itself and passing other letters to
// draw_run::command, whose moves all end in move_to. Text and position live in the shared reader
// rd, so a number read anywhere advances the same position, and one DRAW must finish before
// another starts. Angle, scale and last colour are written to the image as they are met, but the
// pen is stored only after the whole string has run without error.
struct vec {
  double x, y;
};

// An outer string waiting for an executed one to end. Length and position are
// 32-bit, so a long outer string resumes at the right place.
struct draw_frame {
  const uint8 *text;
  uint32 len, pos;
};
const int32 DRAW_STACK_MAX = 8192;

// The string being read and the number reader's flags.
struct draw_reader {
  const uint8 *text = nullptr;
  uint32 len = 0, pos = 0;
  // malformed marks bad syntax; empty means neither a digit nor a variable reference was found.
  // They are separate because "U" with no number is valid while "M" with none is not.
  bool malformed = false, empty = false;
  bool at_end() const { return pos >= len; }
  uint8 peek() const { return text[pos]; }
  void skip_blanks() {
    while (pos < len && (text[pos] == ' ' || text[pos] == '\t')) pos++;
  }
};
draw_reader rd;

// The value of a variable that a VARPTR$ reference names; false for an
// unknown type byte.
bool variable_value(uint8 type, uint16 offset, double &value) {
  // Values in dblock may lie at any alignment, so the wider types are copied out with memcpy
  // instead of being read through a cast pointer.
  const uint8 *p = dblock + offset;
  switch (type) {
    case 1: value = (int8)p[0]; return true;
    case 129: value = p[0]; return true;
    case 2: {
      int16 v;
      memcpy(&v, p, 2);
      value = v;
      return true;
    }
    case 130: {
      uint16 v;
      memcpy(&v, p, 2);
      value = v;
      return true;
    }
    case 20: {
      int32 v;
      memcpy(&v, p, 4);
      value = v;
      return true;
    }
    case 148: {
      uint32 v;
      memcpy(&v, p, 4);
      value = v;
      return true;
    }
    case 5: {
      int64 v;
      memcpy(&v, p, 8);
      value = (double)v;
      return true;
    }
    case 133: {
      uint64 v;
      memcpy(&v, p, 8);
      value = (double)v;
      return true;
    }
    case 4: {
      float v;
      memcpy(&v, p, 4);
      value = v;
      return true;
    }
    case 8: {
      double v;
      memcpy(&v, p, 8);
      value = v;
      return true;
    }
    case 6: {
      // Only ten bytes are copied, so the zero start gives the rest of the long double a defined
      // content.
      long double v = 0;
      memcpy(&v, p, 10);
      value = (double)v;
      return true;
    }
  }
  return false;
}

int32 clamp32(int64 v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (int32)v; }

}  // namespace

// Blanks are skipped even between digits, so "1 2" reads as 12. The first byte that can't continue
// the number stays unread for the caller.
double draw_read_number() {
  draw_reader &r = rd;
  double value = 0, frac = 0.1, sign = 1;
  bool digits = false, point = false, started = false;
  r.malformed = false;
  while (r.pos < r.len) {
    uint8 ch = r.text[r.pos];
    if (ch == ' ' || ch == '\t') {
      r.pos++;
    } else if (ch >= '0' && ch <= '9') {
      // For "2.75" value goes 2, then 2 + 7 * 0.1, then 2.7 + 5 * 0.01.
      if (point) value += (ch - '0') * frac, frac *= 0.1;
      else value = value * 10 + (ch - '0');
      digits = started = true;
      r.malformed = false;
      r.pos++;
    } else if (ch == '-' || ch == '+') {
      // A sign after a digit or point ends the number, while leading signs combine: "--5" is 5. A
      // sign marks the number malformed until a digit follows.
      if (digits || point) break;
      if (ch == '-') sign = -sign;
      started = r.malformed = true;
      r.pos++;
    } else if (ch == '.') {
      if (point) break;
      // "5." is malformed unless a digit comes after the point, which clears the flag again.
      if (digits) r.malformed = true;
      point = started = true;
      r.pos++;
    } else if (ch == '=') {
      // A reference must stand alone: a sign or point before "=" is an error, so returning below
      // without applying sign loses nothing.
      if (started || point) {
        r.malformed = true;
        break;
      }
      r.pos++;
      r.empty = false;
      if (r.len - r.pos < 3) {
        r.malformed = true;
        r.pos = r.len;
        return 0;
      }
      uint8 type = r.text[r.pos];
      // The offset is stored low byte first: bytes 0x34 0x12 give 0x1234.
      uint16 offset = (uint16)(r.text[r.pos + 1] | r.text[r.pos + 2] << 8);
      r.pos += 3;
      if (!variable_value(type, offset, value)) r.malformed = true;
      return value;
    } else {
      break;
    }
  }
  r.empty = !digits;
  return value * sign;
}

namespace {

// A number that must be there and be well formed.
bool number_present(double &v) {
  v = draw_read_number();
  return !rd.malformed && !rd.empty;
}
// The limit lies just under 2^63, and it is tested before the cast because converting a larger or
// non-finite double to int64 is undefined.
bool whole(double v) { return std::isfinite(v) && std::fabs(v) < 9.2e18 && v == (double)(int64)v; }

struct draw_run {
  image_record *im;
  double px, py;
  uint32 colour;
  bool no_draw = false, no_move = false;
  double a, inv_a;
  vec u, r, e, f;

  // Rebuilds the four base directions from im->draw_angle, so it must run after each change of
  // angle and after im and a are set. The x parts carry the aspect a, so the turn happens in
  // evenly scaled units; at 90 degrees u becomes (-1, 0), making U point left.
  void directions_set() {
    u = {0, -1}, r = {a, 0}, e = {a, -1}, f = {a, 1};
    if (im->draw_angle == 0) return;
    double t = im->draw_angle * 0.0174532925199433, s = std::sin(t), c = std::cos(t);
    for (vec *v : {&u, &r, &e, &f}) *v = {v->x * c + v->y * s, v->y * c - v->x * s};
  }
  // B and N last for one move only, whichever command makes it. They survive commands that don't
  // move, such as C, and can be combined.
  void move_to(double nx, double ny) {
    if (!no_draw) line_draw(clamp32(vxr(px)), clamp32(vxr(py)), clamp32(vxr(nx)), clamp32(vxr(ny)), colour);
    if (!no_move) px = nx, py = ny;
    no_draw = no_move = false;
  }
  void move_by(vec v, double n) {
    double k = im->draw_step_scale;
    // inv_a takes the aspect back out of x: unturned, R10 at scale 1 moves a * 10 * inv_a = 10
    // pixels.
    move_to(px + v.x * n * inv_a * k, py + v.y * n * k);
  }
  // The position in the image's logical coordinates.
  void logical(double &x, double &y) const {
    x = px, y = py;
    // Undoes the mapping in sub_draw in reverse order, origin and shift first, then scale.
    if (im->coordinate_mode == 2) {
      x = (px - im->viewport_origin_x - im->window_shift_x) / im->window_scale_x;
      y = (py - im->viewport_origin_y - im->window_shift_y) / im->window_scale_y;
    } else if (im->coordinate_mode == 1) {
      x -= im->viewport_origin_x, y -= im->viewport_origin_y;
    }
  }
  bool command(uint8 ch);
  bool run(vxs *commands);
};

// One command whose letter has been read; false after an error.
bool draw_run::command(uint8 ch) {
  double n, x, y;
  switch (ch) {
    case 'U':
    case 'D':
    case 'L':
    case 'R':
    case 'E':
    case 'F':
    case 'G':
    case 'H': {
      n = draw_read_number();
      if (rd.malformed) return error(5), false;
      if (rd.empty) n = 1;
      vec v = ch == 'U' || ch == 'D' ? u : ch == 'L' || ch == 'R' ? r : ch == 'E' || ch == 'G' ? e : f;
      // The opposite letters share a vector: D is U negated, L is R, G is E and H is F.
      if (ch == 'D' || ch == 'L' || ch == 'G' || ch == 'H') v = {-v.x, -v.y};
      move_by(v, n);
      return true;
    }
    case 'M': {
      rd.skip_blanks();
      if (rd.at_end()) return error(5), false;
      // The sign must be looked at before the number is read, since the reader consumes it and
      // "+5" and "5" give the same value.
      bool relative = rd.peek() == '+' || rd.peek() == '-';
      if (!number_present(x) || rd.at_end() || rd.peek() != ',') return error(5), false;
      rd.pos++;
      if (!number_present(y)) return error(5), false;
      // Absolute coordinates are used as given, without scale, turn or window mapping.
      if (!relative) {
        move_to(x, y);
        return true;
      }
      double k = im->draw_step_scale;
      // x runs along r and y against u, so without a turn the step is simply (x, y), with y
      // growing downwards.
      double dx = x * inv_a * r.x - y * inv_a * u.x, dy = x * r.y - y * u.y;
      move_to(px + dx * k, py + dy * k);
      return true;
    }
    case 'B': no_draw = true; return true;
    case 'N': no_move = true; return true;
    case 'A':
      if (!number_present(n) || !(n == 0 || n == 1 || n == 2 || n == 3)) return error(5), false;
      im->draw_angle = n * 90;
      directions_set();
      return true;
    case 'T':
      rd.skip_blanks();
      if (rd.at_end() || (rd.peek() & 0xDF) != 'A') return error(5), false;
      rd.pos++;
      if (!number_present(n)) return error(5), false;
      im->draw_angle = n;
      directions_set();
      return true;
    case 'C':
      if (!number_present(n) || !whole(n)) return error(5), false;
      // The steps through int64 and uint64 keep the low 32 bits, so -1 becomes 0xFFFFFFFF instead
      // of an undefined conversion.
      colour = (uint32)(uint64)(int64)n;
      im->last_color = colour;
      return true;
    case 'S':
      if (!number_present(n) || n < 0) return error(5), false;
      // S counts quarters: S4 is a scale of 1, S8 a scale of 2.
      im->draw_step_scale = n / 4;
      return true;
    case 'P': {
      double paint, border;
      if (!number_present(paint) || !whole(paint) || rd.at_end() || rd.peek() != ',') return error(5), false;
      rd.pos++;
      if (!number_present(border) || !whole(border)) return error(5), false;
      // px and py are pixel positions, so they are turned back to logical ones before the paint
      // call.
      logical(x, y);
      uint32 c = (uint32)(uint64)(int64)paint;
      sub_paint((float)x, (float)y, c, (uint32)(uint64)(int64)border, nullptr, 2 | 4);
      if (new_error) return false;
      // Later moves in this DRAW use the paint colour; im->last_color is not set here.
      colour = c;
      return true;
    }
  }
  return error(5), false;
}

bool draw_run::run(vxs *commands) {
  // Static because 8192 frames are a heavy load for the call stack; depth starts from 0 on each
  // run, so old frames are never read.
  static draw_frame stack[DRAW_STACK_MAX];
  int32 depth = 0;
  rd.text = commands->chr, rd.len = commands->len, rd.pos = 0;
  for (;;) {
    if (rd.at_end()) {
      if (!depth) return true;
      // The loop goes round again after a pop because the outer string may have ended as well.
      draw_frame &fr = stack[--depth];
      rd.text = fr.text, rd.len = fr.len, rd.pos = fr.pos;
      continue;
    }
    uint8 ch = rd.text[rd.pos++];
    if (ch >= 'a' && ch <= 'z') ch -= 32;
    if (ch == ' ' || ch == '\t' || ch == ';') continue;
    if (ch != 'X') {
      if (!command(ch)) return false;
      continue;
    }
    // X and a VARPTR$ text: the string whose descriptor lies in the data segment.
    if (rd.len - rd.pos < 3 || rd.text[rd.pos] != 3) return error(5), false;
    uint16 at = (uint16)(rd.text[rd.pos + 1] | rd.text[rd.pos + 2] << 8);
    rd.pos += 3;
    if (depth >= DRAW_STACK_MAX) return error(6), false;
    // The position saved is already past the reference, so the outer string resumes with its next
    // command. A string that executes itself stops with error 6 once the stack is full.
    stack[depth++] = {rd.text, rd.len, rd.pos};
    // The descriptor holds a 16-bit length followed by a 16-bit offset into dblock.
    uint16 len, off;
    memcpy(&len, dblock + at, 2);
    memcpy(&off, dblock + at + 2, 2);
    rd.text = dblock + off, rd.len = len, rd.pos = 0;
  }
}

}  // namespace

void sub_draw(vxs *commands) {
  if (new_error) return;
  image_record *im = dest_image.rec;
  if (im->is_text) {
    error(5);
    return;
  }
  draw_run d;
  d.im = im;
  d.a = pixel_aspect(im->screen_mode);
  d.inv_a = 1 / d.a;
  d.directions_set();
  d.px = im->pen_x, d.py = im->pen_y;
  // With pen 10, scale 2, shift 5 and origin 100 the pixel position is 10 * 2 + 5 + 100 = 125, and
  // logical gives (125 - 100 - 5) / 2 = 10 again.
  if (im->coordinate_mode == 2) {
    d.px = (double)im->pen_x * im->window_scale_x + im->window_shift_x;
    d.py = (double)im->pen_y * im->window_scale_y + im->window_shift_y;
  }
  if (im->coordinate_mode) d.px += im->viewport_origin_x, d.py += im->viewport_origin_y;
  d.colour = im->last_color;
  if (!d.run(commands)) return;
  double x, y;
  d.logical(x, y);
  im->pen_x = (float)x, im->pen_y = (float)y;
}
