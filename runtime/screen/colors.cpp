// Colour values of an image (_RGB, _RGBA and their components), the nearest
// palette entry, and the image-independent 32-bit _RGB32 family.
#include <cstdlib>
#include "runtime/screen/screen.h"
#include "runtime/base/errors.h"

// Converts between colour components of 0 to 255 and the pixel values of an image. An image with
// 4-byte pixels holds the components themselves, alpha in the top byte, then red, green and blue;
// otherwise the value is a palette index found by a nearest-colour search. The image functions
// first settle which image is meant and give 0 when an error is pending or the handle does not
// resolve. Components are clamped before they are packed, so one cannot spill into its neighbour.
static int32 clamp_byte(int32 v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// The distance is the sum of the three component differences, at most 765 for components of 0 to
// 255, so the starting 1000 always loses. Callers clamp first. On a tie the lowest index wins.
int32 image_palette_nearest(int32 red, int32 green, int32 blue, int32 index) {
  image_record *im = image_at(index);
  int32 count = im->is_text ? 16 : (int32)im->pixel_mask + 1;
  if (count > 256) count = 256;
  int32 best = 0, best_distance = 1000;
  for (int32 i = 0; i < count; i++) {
    uint32 e = im->image_palette[i];
    int32 d = abs(red - (int32)(e >> 16 & 255)) + abs(green - (int32)(e >> 8 & 255)) + abs(blue - (int32)(e & 255));
    if (d == 0) return i;
    if (d < best_distance) {
      best_distance = d;
      best = i;
    }
  }
  return best;
}

int32 dest_palette_nearest(int32 red, int32 green, int32 blue) {
  return image_palette_nearest(red, green, blue, dest_image.index);
}

// An index of 0 tells the callers to give up.
static int32 colour_image(int32 handle, int32 passed) {
  return passed ? image_handle_resolve(handle) : dest_image.index;
}

uint32 func__rgba(int32 red, int32 green, int32 blue, int32 alpha, int32 handle, int32 passed) {
  if (new_error) return 0;
  int32 index = colour_image(handle, passed);
  if (!index) return 0;
  red = clamp_byte(red), green = clamp_byte(green), blue = clamp_byte(blue), alpha = clamp_byte(alpha);
  image_record *im = image_at(index);
  if (im->pixel_bytes == 4) return (uint32)alpha << 24 | (uint32)red << 16 | (uint32)green << 8 | (uint32)blue;
  // On a paletted image alpha matters only when it is 0 and a clear colour is set (-1 means none);
  // otherwise it is dropped.
  if (alpha == 0 && im->clear_color != -1) return (uint32)im->clear_color;
  return (uint32)image_palette_nearest(red, green, blue, index);
}

uint32 func__rgb(int32 red, int32 green, int32 blue, int32 handle, int32 passed) {
  if (new_error) return 0;
  int32 index = colour_image(handle, passed);
  if (!index) return 0;
  red = clamp_byte(red), green = clamp_byte(green), blue = clamp_byte(blue);
  if (image_at(index)->pixel_bytes == 4) return 0xFF000000u | (uint32)red << 16 | (uint32)green << 8 | (uint32)blue;
  return (uint32)image_palette_nearest(red, green, blue, index);
}

// A component of a colour: shift selects red 16, green 8, blue 0, alpha 24.
static int32 colour_component(uint32 colour, int32 handle, int32 passed, int32 shift) {
  if (new_error) return 0;
  int32 index = colour_image(handle, passed);
  if (!index) return 0;
  image_record *im = image_at(index);
  if (im->pixel_bytes == 4) return colour >> shift & 255;
  // The colour is about to index the palette, so it must fit the 256 entries; alpha looks nothing
  // up and is spared the second test.
  if (colour > im->pixel_mask || (shift != 24 && colour > 255)) {
    error(5);
    return 0;
  }
  if (shift == 24) return (int32)colour == im->clear_color ? 0 : 255;
  return im->image_palette[colour] >> shift & 255;
}

int32 func__alpha(uint32 colour, int32 handle, int32 passed) { return colour_component(colour, handle, passed, 24); }
int32 func__red(uint32 colour, int32 handle, int32 passed) { return colour_component(colour, handle, passed, 16); }
int32 func__green(uint32 colour, int32 handle, int32 passed) { return colour_component(colour, handle, passed, 8); }
int32 func__blue(uint32 colour, int32 handle, int32 passed) { return colour_component(colour, handle, passed, 0); }

// For example 300, -5, 16 with alpha 255 gives 0xFFFF0010.
uint32 func__rgba32(int32 red, int32 green, int32 blue, int32 alpha) {
  return (uint32)clamp_byte(alpha) << 24 | (uint32)clamp_byte(red) << 16 | (uint32)clamp_byte(green) << 8 |
         (uint32)clamp_byte(blue);
}
uint32 func__rgb32(int32 red, int32 green, int32 blue) { return func__rgba32(red, green, blue, 255); }
int32 func__red32(uint32 colour) { return colour >> 16 & 255; }
int32 func__green32(uint32 colour) { return colour >> 8 & 255; }
int32 func__blue32(uint32 colour) { return colour & 255; }
// The shift is unsigned, so no mask is needed.
int32 func__alpha32(uint32 colour) { return colour >> 24; }
