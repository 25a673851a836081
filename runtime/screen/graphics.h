// Graphics coordinates (VIEW, WINDOW, PMAP), the pixel writers and reader, line
// clipping, and the point, line and rectangle statements and primitives.
#pragma once
#include "runtime/base/types.h"

// Pixel writers on the destination image, by the colour rule (mask on paletted
// images, alpha blending on 32-bit images unless _DONTBLEND).
void dest_pixel_write(int32 x, int32 y, uint32 colour);
void pixel_write_clipped(int32 x, int32 y, uint32 colour);
uint32 source_pixel_read(int32 x, int32 y);
// A 32-bit colour over a 32-bit pixel d by its alpha (the blend tables).
uint32 pixel_blend(uint32 d, uint32 colour);
struct image_record;
void image_pixel_write(image_record *im, int32 x, int32 y, uint32 colour);  // rule on any image

// Result of line_clip; valid right after the call.
struct line_clip_result {
  bool visible;
  int32 x1, y1, x2, y2;
  int32 skip;
};
extern line_clip_result line_clip_out;
bool line_clip(int32 x1, int32 y1, int32 x2, int32 y2, int32 left, int32 top, int32 right, int32 bottom);

// Aspect that makes a circle look round on the classic modes' pixels (CIRCLE, DRAW); 1 elsewhere.
double pixel_aspect(int32 mode);
// Rounding used by the mappings: narrow to single precision, halves to even.
int32 round_single(double v);
// Logical point of an image to a pixel (the common mapping).
void map_point(const image_record *im, float x, float y, int32 &px, int32 &py);

void vxg_sub_view(int32 x1, int32 y1, int32 x2, int32 y2, uint32 fill, uint32 border, int32 passed);
void vxg_sub_window(float x1, float y1, float x2, float y2, int32 passed);
float func_pmap(float value, int32 function);

void line_draw(int32 x1, int32 y1, int32 x2, int32 y2, uint32 colour);
void line_draw_styled(float x1, float y1, float x2, float y2, uint32 colour, int32 style);
void box_fill(float x1, float y1, float x2, float y2, uint32 colour);
void box_fill_pixels(int32 x1, int32 y1, int32 x2, int32 y2, uint32 colour);

void sub_pset(float x, float y, uint32 colour, int32 passed);
void sub_preset(float x, float y, uint32 colour, int32 passed);
double func_point(float x, float y, int32 passed);
void sub_line(float x1, float y1, float x2, float y2, uint32 colour, int32 box, int32 style, int32 passed);

// PAINT: the colour form, and the tile form under the same name when the third
// argument is a string. Bits: 1 STEP, 2 colour or tile, 4 border, 8 background.
struct vxs;
void sub_paint(float x, float y, uint32 colour, uint32 border, vxs *background, int32 passed);
void sub_paint(float x, float y, vxs *tile, uint32 border, vxs *background, int32 passed);
void paint_fill_blend(float x, float y, uint32 colour, uint32 border, int32 passed);
void paint_fill_noblend(float x, float y, uint32 colour, uint32 border, int32 passed);
void paint_fill_tile(float x, float y, vxs *tile, uint32 border, vxs *background, int32 passed);

// CIRCLE: bits 1 STEP, 2 colour, 4 start, 8 end, 16 aspect.
void sub_circle(double x, double y, double radius, uint32 colour, double start, double end, double aspect,
                int32 passed);

// DRAW and its number reader (which reads the command string being run).
void sub_draw(vxs *commands);
double draw_read_number();

// Graphics GET and PUT between a page and an array image. GET bits: 1 STEP
// before the first point, 2 before the second, 4 colour. PUT actions: 0 none,
// 1 PSET, 2 PRESET, 3 AND, 4 OR, 5 XOR; bits 1 STEP, 2 _CLIP, any other a colour.
struct byte_element_struct;
void sub_graphics_get(float x1, float y1, float x2, float y2, byte_element_struct *array, uint32 colour, int32 passed);
void sub_graphics_put(float x, float y, byte_element_struct *array, int32 action, uint32 colour, int32 passed);

// _PUTIMAGE: bits 1 and 4 the destination's points, 8 the source handle, 32 the
// destination handle, 64 and 256 the source's points.
void sub__putimage(double dx1, double dy1, double dx2, double dy2, int32 source, int32 destination, double sx1,
                   double sy1, double sx2, double sy2, int32 passed);
// The whole of a graphics record onto the whole of another, as _PUTIMAGE without
// corners does; neither needs to be in the image table.
void image_put_whole(const image_record *src, image_record *dst);

// _MAPTRIANGLE: mask bits 1 _SEAMLESS, 2 the source handle, 4 the destination handle.
void sub__maptriangle(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, int32 source, int32 dx1,
                      int32 dy1, int32 dx2, int32 dy2, int32 dx3, int32 dy3, int32 destination, int32 mask);
