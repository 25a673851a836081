// _LOADIMAGE: a picture file decoded by SDL_image into a new 32-bit image, a
// 256-colour image with the picture's own palette, or an image like a paletted
// destination with the picture's colours matched to that palette.
#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include "runtime/screen/screen.h"
#include "runtime/screen/image_check_internal.h"
#include "runtime/base/base.h"
#include "runtime/io/io.h"

namespace {

// Working tables, kept between loads.
struct load_tables {
  uint8 pic_red[256], pic_green[256], pic_blue[256];
  uint8 dst_red[256], dst_green[256], dst_blue[256];
  uint8 map[256];
  uint32 usage[256];
};
load_tables *tables = nullptr;

// A decoded picture and its 0xAARRGGBB conversion; both freed on leaving.
struct picture {
  SDL_Surface *surface = nullptr;
  SDL_Surface *argb = nullptr;
  ~picture() {
    if (argb) SDL_UnlockSurface(argb), SDL_FreeSurface(argb);
    if (surface) SDL_UnlockSurface(surface), SDL_FreeSurface(surface);
  }
  int32 width() const { return surface->w; }
  int32 height() const { return surface->h; }
  bool paletted() const { return surface->format->BytesPerPixel == 1 && surface->format->palette; }
  int32 colours() const { return paletted() ? surface->format->palette->ncolors : 0; }
  uint8 index(int32 x, int32 y) const { return ((const uint8 *)surface->pixels)[y * surface->pitch + x]; }
  uint32 pixel(int32 x, int32 y) const {
    return *(const uint32 *)((const uint8 *)argb->pixels + y * argb->pitch + x * 4);
  }
};

// Nearest of the first m destination colours; only a strictly smaller distance
// replaces the best, so the lowest index wins ties. `skip` is never chosen.
int32 nearest(int32 red, int32 green, int32 blue, int32 m, int32 skip) {
  int32 best = 0, best_distance = 1000;
  for (int32 i = 0; i < m; i++) {
    if (i == skip) continue;
    int32 d = abs(red - tables->dst_red[i]) + abs(green - tables->dst_green[i]) + abs(blue - tables->dst_blue[i]);
    if (d == 0) return i;
    if (d < best_distance) best = i, best_distance = d;
  }
  return best;
}

// The least used of the first m destination colours, the highest index winning ties.
int32 least_used(int32 m) {
  int32 k = 0;
  for (int32 i = 0; i < m; i++)
    if (tables->usage[i] <= tables->usage[k]) k = i;
  return k;
}

// The picture index under the first fully transparent pixel that names one of
// its colours, or -1.
int32 transparent_index(const picture &p) {
  for (int32 y = 0; y < p.height(); y++)
    for (int32 x = 0; x < p.width(); x++)
      if (!(p.pixel(x, y) >> 24) && p.index(x, y) < p.colours()) return p.index(x, y);
  return -1;
}

uint8 *row8(image_record *im, int32 y) { return im->image_data + (size_t)y * im->image_width; }

// The destination's palette copied into the image and split into components.
void take_destination_palette(image_record *im, const image_record *d) {
  memcpy(im->image_palette, d->image_palette, 256 * 4);
  for (int32 i = 0; i < 256; i++) {
    uint32 c = d->image_palette[i];
    tables->dst_red[i] = c >> 16 & 255, tables->dst_green[i] = c >> 8 & 255, tables->dst_blue[i] = c & 255;
  }
}

// The picture's colours (black beyond its palette) mapped to destination indices.
void map_colours(int32 m, int32 skip) {
  for (int32 i = 0; i < 256; i++)
    tables->map[i] = (uint8)nearest(tables->pic_red[i], tables->pic_green[i], tables->pic_blue[i], m, skip);
}

void finish_like(image_record *im, const image_record *d) {
  image_set_font(d->font_number, im);
  im->fore_color = d->fore_color;
  im->back_color = d->back_color;
  im->text_print_mode = d->text_print_mode;
}

void take_picture_palette(const picture &p) {
  memset(tables->pic_red, 0, 256), memset(tables->pic_green, 0, 256), memset(tables->pic_blue, 0, 256);
  const SDL_Color *c = p.surface->format->palette->colors;
  for (int32 i = 0; i < p.colours() && i < 256; i++)
    tables->pic_red[i] = c[i].r, tables->pic_green[i] = c[i].g, tables->pic_blue[i] = c[i].b;
}

// An 8-bit picture onto a paletted destination's colours, through one table.
int32 load_index_mapped(const picture &p, const image_record *d) {
  int32 index = image_new(p.width(), p.height(), d->screen_mode);
  if (!index) return 0;
  image_record *im = image_at(index);
  int32 m = (int32)d->pixel_mask + 1, t = transparent_index(p);
  im->clear_color = -1;
  take_destination_palette(im, d);
  take_picture_palette(p);
  map_colours(m, -1);
  memset(tables->usage, 0, sizeof tables->usage);
  bool seen = false;
  for (int32 y = 0; y < p.height(); y++) {
    uint8 *out = row8(im, y);
    for (int32 x = 0; x < p.width(); x++) {
      uint8 i = p.index(x, y);
      if (i == t) {
        seen = true;
        continue;
      }
      out[x] = tables->map[i];
      tables->usage[out[x]]++;
    }
  }
  if (seen) {
    int32 k = least_used(m);
    im->clear_color = k;
    map_colours(m, k);
    for (int32 y = 0; y < p.height(); y++) {
      uint8 *out = row8(im, y);
      for (int32 x = 0; x < p.width(); x++) {
        uint8 i = p.index(x, y);
        out[x] = i == t ? (uint8)k : tables->map[i];
      }
    }
  }
  finish_like(im, d);
  return index;
}

// A true-colour picture onto a paletted destination's colours, pixel by pixel.
int32 load_colour_matched(const picture &p, const image_record *d) {
  int32 index = image_new(p.width(), p.height(), d->screen_mode);
  if (!index) return 0;
  image_record *im = image_at(index);
  int32 m = (int32)d->pixel_mask + 1;
  im->clear_color = -1;
  take_destination_palette(im, d);
  memset(tables->usage, 0, sizeof tables->usage);
  // Neighbouring pixels often share a colour: the last match is kept.
  auto match = [&](uint32 c, int32 skip, uint32 &last, int32 &last_index) {
    c &= 0xFFFFFF;
    if (c != last) last = c, last_index = nearest(c >> 16, c >> 8 & 255, c & 255, m, skip);
    return (uint8)last_index;
  };
  uint32 last = 0xFFFFFFFF;
  int32 last_index = 0;
  bool seen = false;
  for (int32 y = 0; y < p.height(); y++) {
    uint8 *out = row8(im, y);
    for (int32 x = 0; x < p.width(); x++) {
      uint32 c = p.pixel(x, y);
      if (!(c >> 24)) {
        seen = true;
        continue;
      }
      out[x] = match(c, -1, last, last_index);
      tables->usage[out[x]]++;
    }
  }
  if (seen) {
    int32 k = least_used(m);
    im->clear_color = k;
    last = 0xFFFFFFFF;
    for (int32 y = 0; y < p.height(); y++) {
      uint8 *out = row8(im, y);
      for (int32 x = 0; x < p.width(); x++) {
        uint32 c = p.pixel(x, y);
        out[x] = c >> 24 ? match(c, k, last, last_index) : (uint8)k;
      }
    }
  }
  finish_like(im, d);
  return index;
}

// An 8-bit picture with its own palette; black beyond its colours.
int32 load_own_palette(const picture &p) {
  int32 index = image_new(p.width(), p.height(), 256);
  if (!index) return 0;
  image_record *im = image_at(index);
  int32 t = transparent_index(p);
  if (t >= 0) im->clear_color = t;
  for (int32 y = 0; y < p.height(); y++)
    memcpy(row8(im, y), (const uint8 *)p.surface->pixels + y * p.surface->pitch, p.width());
  const SDL_Color *c = p.surface->format->palette->colors;
  for (int32 i = 0; i < 256; i++)
    im->image_palette[i] =
        i < p.colours() ? 0xFF000000u + ((uint32)c[i].r << 16) + ((uint32)c[i].g << 8) + c[i].b : 0xFF000000u;
  return index;
}

int32 load_32bit(const picture &p) {
  int32 index = image_new(p.width(), p.height(), 32);
  if (!index) return 0;
  image_record *im = image_at(index);
  for (int32 y = 0; y < p.height(); y++)
    memcpy(im->image_data + (size_t)y * im->image_width * 4, (const uint8 *)p.argb->pixels + y * p.argb->pitch,
           (size_t)p.width() * 4);
  return index;
}

}  // namespace

int32 image_load_file(const char *path, int32 mode) {
  if (!tables) tables = (load_tables *)calloc(1, sizeof(load_tables));
  if (!argb32_format) argb32_format_capture();
  if (!tables || !argb32_format) return 0;
  if (!image_file_fits(path)) return 0;
  picture p;
  p.surface = IMG_Load(path);
  // A decoder may hand back a surface of a size or format it could not fill.
  if (!p.surface || !p.surface->pixels || !p.surface->format || p.surface->format->BytesPerPixel < 1 ||
      p.surface->format->BytesPerPixel > 4 || !image_size_fits((uint64)p.width(), (uint64)p.height()))
    return 0;
  p.argb = SDL_ConvertSurface(p.surface, argb32_format, SDL_SWSURFACE);
  if (!p.argb) return 0;
  SDL_LockSurface(p.surface), SDL_LockSurface(p.argb);
  const image_record *d = dest_image.rec;
  if (mode == -1 && d->pixel_bytes == 1) return p.paletted() ? load_index_mapped(p, d) : load_colour_matched(p, d);
  if (mode == 256) return p.paletted() ? load_own_palette(p) : 0;
  return load_32bit(p);
}

int32 func__loadimage(vxs *file, int32 mode, int32 passed) {
  if (new_error) return 0;
  if (passed & 1) {
    if (mode != 32 && mode != 256) {
      error(5);
      return 0;
    }
  } else {
    if (dest_image->is_text) {
      error(5);
      return 0;
    }
    mode = -1;
  }
  if (!file->len) return -1;
  if (path_refused(file->chr, file->len)) return 0;  // a zero byte inside: error 64, as OPEN
  std::string name = case_blind_name(os_path(file->chr, file->len));
  int32 index = image_load_file(name.c_str(), mode);
  return index ? -index : -1;
}
