// COLOR, PALETTE and PALETTE USING on the destination page, by its screen mode.
// Every value is checked before any is stored.
#include "runtime/screen/screen.h"
#include "runtime/base/base.h"
#include "runtime/io/io.h"

// Changes the destination page's colours, either by storing a new drawing colour or by rewriting
// palette entries. In some modes COLOR's background is a drawing colour, in others it replaces a
// palette entry, and in mode 1 both arguments do. PALETTE USING passes its array elements one at a
// time to vxg_palette, which holds the limits of each mode and reports a refusal through
// new_error. Nothing is done while an error is already pending.
void vxg_sub_color(uint32 foreground, uint32 background, uint32 border, int32 passed) {
  if (new_error || !(passed & 7)) return;
  image_record *im = dest_image.rec;
  int32 mode = im->screen_mode;
  bool fg = passed & 1, bg = passed & 2;
  if ((passed & 4) && mode != 0) {
    error(5);
    return;
  }
  // Largest foreground and background of the mode; the background's target below.
  uint32 fg_max = 15, bg_max = 15;
  switch (mode) {
    case 32: fg_max = bg_max = 0xFFFFFFFF; break;
    case 13:
    case 256: fg_max = bg_max = 255; break;
    case 11: fg_max = bg_max = 1; break;
    case 10: fg_max = 3, bg_max = 8; break;
    case 9: bg_max = 63; break;
    case 2: fg_max = 1; break;
    case 1: bg_max = 0xFFFFFFFF; break;  // chooses one of two palettes
    case 0: fg_max = 31; break;
  }
  if ((fg && foreground > fg_max) || (bg && background > bg_max)) {
    error(5);
    return;
  }
  uint32 *pal = im->image_palette;
  if (mode == 1) {
    if (fg) pal[0] = default_palette[foreground];
    // Only the lowest bit counts: background 3 is odd, so entries 1 to 3 take default colours 3, 5
    // and 7.
    if (bg) {
      static const int32 odd[3] = {3, 5, 7}, even[3] = {2, 4, 6};
      const int32 *set = (background & 1) ? odd : even;
      for (int32 i = 0; i < 3; i++) pal[i + 1] = default_palette[set[i]];
    }
    return;
  }
  if (fg) im->fore_color = foreground;
  if (!bg) return;
  switch (mode) {
    // Mode 10 keeps its attribute values in entries 4 to 7; the refresh derives entries 0 to 3
    // from them.
    case 10: pal[4] = background; break;
    case 9: pal[0] = ega_palette[background]; break;
    case 7:
    case 8:
    case 2: pal[0] = default_palette[background]; break;
    case 0: im->back_color = background & 7; break;
    default: im->back_color = background; break;
  }
}

// A 6-bit blue-green-red value as a palette entry (alpha 0).
static uint32 palette_from_dac(uint32 value) {
  // 63 is singled out because 63 * 256 / 63 would be 256, too large for a byte; 32 gives 130.
  auto level = [](uint32 c) { return c == 63 ? 255u : c * 256 / 63; };
  uint32 red = level(value & 63), green = level(value >> 8 & 63), blue = level(value >> 16 & 63);
  return red << 16 | green << 8 | blue;
}

void vxg_palette(int32 attribute, int32 colour, int32 passed) {
  if (new_error) return;
  image_record *im = dest_image.rec;
  if (!passed) {
    image_restore_palette(im);
    return;
  }
  int32 mode = im->screen_mode;
  if (mode == 32) {
    error(5);
    return;
  }
  // The attribute wraps at 256 before the range check, while a negative colour becomes a large
  // unsigned value and is refused.
  uint32 attr = (uint32)attribute & 255, value = (uint32)colour;
  uint32 attr_max = 15, colour_max = 15;
  bool dac = false;
  switch (mode) {
    case 0:
    case 9: colour_max = 63; break;
    case 2: attr_max = 1; break;
    case 10: attr_max = 3, colour_max = 8; break;
    case 11: attr_max = 1, dac = true; break;
    case 12: dac = true; break;
    case 13:
    case 256: attr_max = 255, dac = true; break;
  }
  // The mask lets through six bits in each of the three low bytes, as palette_from_dac expects.
  if (attr > attr_max || (dac ? (value & 0xFFC0C0C0) != 0 : value > colour_max)) {
    error(5);
    return;
  }
  uint32 *pal = im->image_palette;
  if (dac) pal[attr] = palette_from_dac(value);
  else if (mode == 10) pal[attr + 4] = value;
  else if (mode == 0 || mode == 9) pal[attr] = ega_palette[value];
  else pal[attr] = default_palette[value];
}

void sub_paletteusing(byte_element_struct *array, int32 element_bits) {
  if (new_error) return;
  image_record *im = dest_image.rec;
  int32 mode = im->screen_mode;
  // One element is needed for each attribute: a pixel mask of 3 means 4 elements, or 8 bytes of
  // 16-bit values.
  int32 attributes = im->is_text ? 16 : (int32)im->pixel_mask + 1;
  int64 available = array->length < 0 ? 0 : array->length;
  if (mode == 32 || available < (int64)(element_bits / 8) * attributes ||
      (element_bits == 16 && (mode == 11 || mode == 12 || mode == 13 || mode == 256))) {
    error(5);
    return;
  }
  const uint8 *p = (const uint8 *)(uintptr_t)array->address;
  for (int32 a = 0; a < attributes; a++) {
    int32 value;
    // Joining single bytes needs no alignment, and the int16 cast turns 0xFFFF into -1.
    if (element_bits == 16) value = (int16)(p[a * 2] | p[a * 2 + 1] << 8);
    else value = (int32)(p[a * 4] | p[a * 4 + 1] << 8 | p[a * 4 + 2] << 16 | (uint32)p[a * 4 + 3] << 24);
    // -1 leaves this attribute's entry as it is.
    if (value == -1) continue;
    if (value < -1) {
      error(5);
      return;
    }
    // The last argument must not be 0, which would restore the whole palette instead.
    vxg_palette(a, value, 1);
    if (new_error) return;
  }
}
