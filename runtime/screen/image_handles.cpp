// Image statements and functions: _NEWIMAGE, _COPYIMAGE, _FREEIMAGE, _SOURCE,
// _DEST, blending switches, clear colours, _SETALPHA, properties and palettes.
#include <cstdlib>
#include <cstring>
#include "runtime/screen/screen.h"
#include "runtime/base/errors.h"

// The image an optional argument names: the given one, else the destination.
static int32 image_or_dest(int32 handle, int32 given) {
  // Any nonzero `given` counts, so callers can pass a masked bit such as `mask & 4` directly. A
  // result of 0 means the handle named no image, and callers stop there.
  return given ? image_handle_resolve(handle) : dest_image.index;
}

// Handles are negated record indices: record 5 is returned as -5. Bad arguments raise error 5 and
// return 0, while a failed allocation raises nothing here and returns -1.
int32 func__newimage(int32 width, int32 height, int32 mode, int32 passed) {
  if (new_error) return 0;
  if (width < 1 || height < 1 || width > 65535 || height > 65535) {
    error(5);
    return 0;
  }
  if (passed & 1) {
    if (!image_mode_valid(mode)) {
      error(5);
      return 0;
    }
  } else {
    mode = dest_image->screen_mode;
  }
  int32 index = image_new(width, height, mode);
  if (!index) return -1;
  // Only an image made without an explicit mode takes on the destination's look. The palette is
  // copied by value, so later changes to one image's colours leave the other's alone.
  if (!(passed & 1)) {
    image_record *im = image_at(index), *d = dest_image.rec;
    if (d->image_palette && im->image_palette) memcpy(im->image_palette, d->image_palette, 256 * 4);
    image_set_font(d->font_number, im);
    im->fore_color = d->fore_color;
    im->back_color = d->back_color;
    im->clear_color = d->clear_color;
    im->blend_off = d->blend_off;
    im->text_print_mode = d->text_print_mode;
  }
  return -index;
}

// Copies the whole record, then gives the copy its own pixels, palette and cell marks, so that
// either image can be freed or drawn on without touching the other.
int32 func__copyimage(int32 handle, int32 passed) {
  if (new_error) return 0;
  int32 from = image_or_dest(handle, passed);
  if (!from) return 0;
  int32 index = image_alloc();
  if (!index) return -1;
  image_record *src = image_at(from), *im = image_at(index);
  *im = *src;
  // The struct copy also brought over the source's pointers. Each is cleared or replaced, since
  // two records holding one buffer would both free it.
  im->cell_marks = nullptr;
  size_t bytes = (size_t)src->image_width * src->image_height * src->pixel_bytes;
  // At least one byte is requested because malloc(0) may return null, which would look like a
  // failed allocation below.
  im->image_data = (uint8 *)malloc(bytes ? bytes : 1);
  im->image_palette = nullptr;
  if (src->image_palette) im->image_palette = (uint32 *)malloc(256 * 4);
  // Either allocation may have failed; free accepts null, so one branch undoes both.
  if (!im->image_data || (src->image_palette && !im->image_palette)) {
    free(im->image_data);
    free(im->image_palette);
    image_release(index);
    return -1;
  }
  memcpy(im->image_data, src->image_data, bytes);
  if (src->is_text && !cell_marks_copy(im, src)) {
    free(im->image_data);
    free(im->image_palette);
    image_release(index);
    return -1;
  }
  // Assigned rather than OR-ed, which drops flags copied from the source. A copy of a screen page
  // therefore lacks IMAGE_IS_PAGE and can be freed.
  im->image_flags = IMAGE_OWNS_DATA;
  if (im->image_palette) {
    memcpy(im->image_palette, src->image_palette, 256 * 4);
    im->image_flags |= IMAGE_OWNS_PALETTE;
  }
  return -index;
}

void sub__freeimage(int32 handle, int32 passed) {
  if (new_error) return;
  int32 index;
  if (passed) {
    if (handle >= 0) {
      error(5);
      return;
    }
    index = image_handle_resolve(handle);
    if (!index) return;
  } else {
    index = dest_image.index;
  }
  image_record *im = image_at(index);
  // Screen pages are refused, as is a record no longer in use.
  if (!im->image_in_use || (im->image_flags & IMAGE_IS_PAGE)) {
    error(5);
    return;
  }
  // References move to the display image before the record goes, otherwise later statements would
  // draw to or read from a freed image.
  if (dest_image.index == index) image_ref_set(dest_image, display_image.index);
  if (source_image.index == index) image_ref_set(source_image, display_image.index);
  image_free_record(index);
}

void image_free_all() {
  for (int32 i = 2; i < image_next_index; i++) {
    // Freeing through the statement also redirects the source and destination when they name the
    // image being freed.
    image_record *im = image_at(i);
    if (im->image_in_use && !(im->image_flags & IMAGE_IS_PAGE)) sub__freeimage(-i, 1);
  }
}

void sub__source(int32 handle) {
  if (new_error) return;
  // A handle that resolves to 0 leaves the current source as it was.
  int32 index = image_handle_resolve(handle);
  if (index) image_ref_set(source_image, index);
}

void sub__dest(int32 handle) {
  if (new_error) return;
  int32 index = image_handle_resolve(handle);
  if (index) image_ref_set(dest_image, index);
}

int32 func__source() { return -source_image.index; }
int32 func__dest() { return -dest_image.index; }
int32 func__display() { return -display_image.index; }

void sub__blend(int32 handle, int32 passed) {
  if (new_error) return;
  int32 index = image_or_dest(handle, passed);
  if (!index) return;
  image_record *im = image_at(index);
  if (im->pixel_bytes != 4) {
    error(5);
    return;
  }
  im->blend_off = 0;
}

void sub__dontblend(int32 handle, int32 passed) {
  if (new_error) return;
  int32 index = image_or_dest(handle, passed);
  if (!index) return;
  image_record *im = image_at(index);
  // Unlike sub__blend, an image without 4-byte pixels raises no error here and is left unchanged.
  if (im->pixel_bytes == 4) im->blend_off = 1;
}

// Mask bit 1 asks for no clear colour, 2 says a colour was given and 4 a handle. An 8-bit image
// stores the index, with -1 for none; a 32-bit image stores nothing and has its pixels changed at
// once.
void sub__clearcolor(uint32 colour, int32 handle, int32 mask) {
  if (new_error) return;
  int32 index = image_or_dest(handle, mask & 4);
  if (!index) return;
  image_record *im = image_at(index);
  bool none = mask & 1, given = mask & 2;
  if (im->is_text) {
    if (!(none && !given)) error(5);
    return;
  }
  if (im->pixel_bytes == 1) {
    if (given && !none && colour < 256) im->clear_color = (int32)colour;
    else if (none && !given) im->clear_color = -1;
    else error(5);
    return;
  }
  if (none && !given) return;
  if (!given || none) {
    error(5);
    return;
  }
  uint32 *px = (uint32 *)im->image_data;
  size_t count = (size_t)im->image_width * im->image_height;
  uint32 rgb = colour & 0xFFFFFF;
  // Matching ignores alpha and the result has alpha 0: with colour 0xFF102030, a pixel 0x80102030
  // becomes 0x00102030. Pixels drawn later are not affected.
  for (size_t i = 0; i < count; i++)
    if ((px[i] & 0xFFFFFF) == rgb) px[i] = rgb;
}

void sub__setalpha(int32 alpha, uint32 colour1, uint32 colour2, int32 handle, int32 mask) {
  if (new_error) return;
  int32 index = image_or_dest(handle, mask & 2);
  if (!index) return;
  image_record *im = image_at(index);
  if (im->image_palette || im->is_text || alpha < 0 || alpha > 255) {
    error(5);
    return;
  }
  uint32 *px = (uint32 *)im->image_data;
  size_t count = (size_t)im->image_width * im->image_height;
  uint32 a = (uint32)alpha << 24;
  // The two colours bound a range for each byte separately, alpha included, and may come in either
  // order. With 0xFF200010 and 0xFF100030, red runs from 0x10 to 0x20 and blue from 0x10 to 0x30,
  // so 0xFF180020 is inside but 0x80180020 is not.
  if ((mask & 1) && (mask & 4) && colour1 != colour2) {
    uint8 lo[4], hi[4];
    for (int b = 0; b < 4; b++) {
      uint8 c1 = colour1 >> (8 * b), c2 = colour2 >> (8 * b);
      lo[b] = c1 < c2 ? c1 : c2;
      hi[b] = c1 < c2 ? c2 : c1;
    }
    for (size_t i = 0; i < count; i++) {
      bool inside = true;
      for (int b = 0; b < 4 && inside; b++) {
        uint8 v = px[i] >> (8 * b);
        inside = v >= lo[b] && v <= hi[b];
      }
      if (inside) px[i] = (px[i] & 0xFFFFFF) | a;
    }
  } else if (mask & 1) {
    // A single colour, or two equal ones, must match all 32 bits, alpha included.
    for (size_t i = 0; i < count; i++)
      if (px[i] == colour1) px[i] = (px[i] & 0xFFFFFF) | a;
  } else {
    for (size_t i = 0; i < count; i++) px[i] = (px[i] & 0xFFFFFF) | a;
  }
}

// Properties of the given image, or of the destination.
static image_record *property_image(int32 handle, int32 passed) {
  // Null covers both a pending error and an unresolved handle, letting each property function fall
  // back to its neutral result.
  if (new_error) return nullptr;
  int32 index = image_or_dest(handle, passed);
  return index ? image_at(index) : nullptr;
}

int32 func__width(int32 handle, int32 passed) {
  image_record *im = property_image(handle, passed);
  return im ? im->image_width : 0;
}

int32 func__height(int32 handle, int32 passed) {
  image_record *im = property_image(handle, passed);
  return im ? im->image_height : 0;
}

int32 func__pixelsize(int32 handle, int32 passed) {
  image_record *im = property_image(handle, passed);
  if (!im) return 0;
  // Decided by screen mode, not by pixel_bytes, so that text mode reports 0.
  return im->screen_mode == 0 ? 0 : im->screen_mode == 32 ? 4 : 1;
}

int32 func__clearcolor(int32 handle, int32 passed) {
  image_record *im = property_image(handle, passed);
  if (!im) return 0;
  if (im->is_text) return -1;
  return im->pixel_bytes == 4 ? 0 : im->clear_color;
}

int32 func__blend(int32 handle, int32 passed) {
  image_record *im = property_image(handle, passed);
  return im && im->pixel_bytes == 4 && !im->blend_off ? -1 : 0;
}

uint32 func__defaultcolor(int32 handle, int32 passed) {
  image_record *im = property_image(handle, passed);
  return im ? im->fore_color : 0;
}

uint32 func__backgroundcolor(int32 handle, int32 passed) {
  image_record *im = property_image(handle, passed);
  return im ? im->back_color : 0;
}

uint32 func__palettecolor(int32 index, int32 handle, int32 passed) {
  image_record *im = property_image(handle, passed);
  if (!im) return 0;
  if (!im->image_palette || index < 0 || index > 255) {
    error(5);
    return 0;
  }
  // The result is made opaque because sub__palettecolor stores its colour as given, whatever the
  // top byte.
  return im->image_palette[index] | 0xFF000000u;
}

void sub__palettecolor(int32 index, uint32 colour, int32 handle, int32 passed) {
  image_record *im = property_image(handle, passed);
  if (!im) return;
  if (!im->image_palette || index < 0 || index > 255) {
    error(5);
    return;
  }
  im->image_palette[index] = colour;
}

void sub__copypalette(int32 source, int32 destination, int32 mask) {
  if (new_error) return;
  // The source is resolved and checked first; if it fails, the destination is never looked at.
  int32 si = mask & 1 ? image_handle_resolve(source) : source_image.index;
  if (!si) return;
  if (!image_at(si)->image_palette) {
    error(5);
    return;
  }
  int32 di = mask & 2 ? image_handle_resolve(destination) : dest_image.index;
  if (!di) return;
  if (!image_at(di)->image_palette) {
    error(5);
    return;
  }
  uint32 *from = image_at(si)->image_palette, *to = image_at(di)->image_palette;
  // Both may name the same palette, and memcpy does not allow overlapping ranges.
  if (from != to) memcpy(to, from, 256 * 4);
}
