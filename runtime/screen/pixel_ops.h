// Pixel operations shared by the image-to-image statements (_PUTIMAGE,
// _MAPTRIANGLE): a source pixel onto a destination pixel of the same format.
#pragma once
#include "runtime/screen/graphics.h"

struct op_index {
  void operator()(uint8 &d, uint8 s) const { d = s; }
};
struct op_index_clear {
  uint8 clear;
  void operator()(uint8 &d, uint8 s) const {
    if (s != clear) d = s;
  }
};
struct op_copy32 {
  void operator()(uint32 &d, uint32 s) const { d = s; }
};
struct op_blend32 {
  void operator()(uint32 &d, uint32 s) const { d = pixel_blend(d, s); }
};
