// CIRCLE: circles, ellipses and arcs with optional radius lines, traced a
// quadrant at a time by rotating a unit vector and mirroring each point.
#include <algorithm>
#include <cmath>
#include "runtime/screen/screen.h"
#include "runtime/base/base.h"

namespace {

const double TWO_PI = 6.283185307179586;
const double PI = 3.141592653589793;

// Truncation towards zero that saturates instead of overflowing.
int64 trunc_sat(double v) {
  if (!(v > -9.0e18 && v < 9.0e18)) return v > 0 ? INT64_MAX / 4 : INT64_MIN / 4;
  return (int64)v;
}
int64 round_half_away(double v) { return trunc_sat(v < 0 ? v - 0.5 : v + 0.5); }
int32 clamp32(int64 v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (int32)v; }

// Beyond this many passes a quadrant (a pixel radius of about 640,000) the trace
// jumps over the passes whose points all lie far outside the viewport: a point
// moves at most about a pixel a pass, and a huge radius would otherwise keep the
// statement busy for hours.
const int64 far_trace_passes = 1000000;

// Passes that can be skipped after a point whose mirrors lie at least d pixels
// (in x or in y) outside the viewport.
int64 passes_to_skip(const image_record *im, int64 icx, int64 icy, int64 px, int64 py) {
  auto outside = [](double a, double b, double low, double high) {
    double da = std::max({low - a, a - high, 0.0}), db = std::max({low - b, b - high, 0.0});
    return std::min(da, db);
  };
  double dx = outside((double)icx + px, (double)icx - px, im->viewport_x1, im->viewport_x2);
  double dy = outside((double)icy + py, (double)icy - py, im->viewport_y1, im->viewport_y2);
  double d = std::max(dx, dy);
  return d > 8 ? (int64)std::min((d - 4) / 2, 9.0e18) : 0;
}

struct arc_test {
  double start, end;
  bool wrap;
  bool passes(double angle) const { return wrap ? angle <= start || angle >= end : angle >= start && angle <= end; }
};

void radius_line(int64 icx, int64 icy, double rx, double ry, double angle, uint32 colour) {
  line_draw(clamp32(icx), clamp32(icy), clamp32(icx + trunc_sat(rx * std::cos(angle) + 0.5)),
            clamp32(icy - trunc_sat(ry * std::sin(angle) - 0.5)), colour);
}

}  // namespace

// Aspect that makes a circle look round on the classic modes' pixels.
double pixel_aspect(int32 mode) {
  switch (mode) {
    case 1:
    case 7:
    case 13: return 5.0 / 6.0;
    case 2:
    case 8: return 5.0 / 12.0;
    case 9:
    case 10: return 35.0 / 48.0;
  }
  return 1;
}

void sub_circle(double x, double y, double radius, uint32 colour, double start, double end, double aspect,
                int32 passed) {
  if (new_error) return;
  image_record *im = dest_image.rec;
  if (im->is_text) {
    error(5);
    return;
  }
  if (!(passed & 4)) start = 0;
  if (!(passed & 8)) end = TWO_PI;
  bool line_start = start < 0, line_end = end < 0;
  if (line_start) start = -start;
  if (line_end) end = -end;
  // An angle of 2 pi worked out in SINGLE is 6.2831855, a little above it.
  const double two_pi_single = (float)TWO_PI;
  if (start > TWO_PI && start <= two_pi_single) start = TWO_PI;
  if (end > TWO_PI && end <= two_pi_single) end = TWO_PI;
  if (start > TWO_PI || end > TWO_PI) {
    error(5);
    return;
  }
  bool wrap = false;
  if (start > end) {
    std::swap(start, end);
    std::swap(line_start, line_end);
    wrap = true;
  }
  if (passed & 1) x += im->pen_x, y += im->pen_y;
  im->pen_x = (float)x, im->pen_y = (float)y;

  double cx = x, cy = y, ex = x + radius;
  if (im->coordinate_mode == 2) {
    cx = im->window_scale_x * x + im->window_shift_x;
    cy = im->window_scale_y * y + im->window_shift_y;
    ex = im->window_scale_x * (x + radius) + im->window_shift_x;
  }
  if (im->coordinate_mode) cx += im->viewport_origin_x, cy += im->viewport_origin_y, ex += im->viewport_origin_x;
  double r = std::fabs(ex - cx);
  int64 icx = round_half_away(cx), icy = round_half_away(cy);

  if (!(passed & 16)) aspect = pixel_aspect(im->screen_mode);
  double rx = r, ry = r;
  if (aspect < 0) {
    if (aspect > -1) ry = r * (aspect + 1);
  } else if (aspect < 1) {
    ry = r * aspect;
  } else if (aspect > 1) {
    rx = r / aspect;
  }
  if (im->viewport_x1 > cx + rx + 0.5 || im->viewport_y1 > cy + ry + 0.5 || cx - rx - 0.5 > im->viewport_x2 ||
      cy - ry - 0.5 > im->viewport_y2)
    return;
  if (!(passed & 2)) colour = im->fore_color;
  im->last_color = colour;

  int64 n = trunc_sat(TWO_PI * r / 4 + 0.5);
  double delta = n ? (PI / 2) / n : 0, cd = std::cos(delta), sd = std::sin(delta);
  double a0 = 0, a1 = PI, a2 = PI, a3 = TWO_PI;
  arc_test arc{start, end, wrap};
  if (line_start) radius_line(icx, icy, rx, ry, start, colour);

  struct point {
    int64 x, y;
  };
  auto plot = [&](point c) {
    if (arc.passes(a0)) pixel_write_clipped(clamp32(icx + c.x), clamp32(icy + c.y), colour);
    if (arc.passes(a1)) pixel_write_clipped(clamp32(icx - c.x), clamp32(icy + c.y), colour);
    if (arc.passes(a2)) pixel_write_clipped(clamp32(icx - c.x), clamp32(icy - c.y), colour);
    if (arc.passes(a3)) pixel_write_clipped(clamp32(icx + c.x), clamp32(icy - c.y), colour);
  };
  // A point next to the last one drawn is held back, so the curve stays thin.
  double c = 1, s = 0;
  point cand{0, 0}, last{0, 0};
  for (int64 i = 0; i <= n; i++) {
    point p{trunc_sat(rx * c + 0.5), trunc_sat(ry * s - 0.5)};
    if (i == 0) {
      cand = p;
      plot(cand);
      last = cand;
    } else if (std::llabs(p.x - last.x) > 1 || std::llabs(p.y - last.y) > 1) {
      plot(cand);
      last = cand;
    }
    cand = p;
    int64 skip = n > far_trace_passes && i != n ? std::min(passes_to_skip(im, icx, icy, p.x, p.y), n - i) : 0;
    if (skip > 1) {
      i += skip - 1;
      double angle = (double)(i + 1) * delta;
      c = std::cos(angle), s = -std::sin(angle);
      a0 = angle, a1 = PI - angle, a2 = PI + angle, a3 = TWO_PI - angle;
    } else if (i != n) {
      double nc = c * cd + s * sd, ns = s * cd - c * sd;
      c = nc, s = ns;
      a0 += delta, a1 -= delta, a2 += delta, a3 -= delta;
    }
  }
  plot(cand);
  if (line_end) radius_line(icx, icy, rx, ry, end, colour);
}
