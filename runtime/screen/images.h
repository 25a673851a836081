// Image records, the image and page tables, the destination/source/display
// references, palettes, blend tables, and the image and colour functions.
#pragma once
#include "runtime/base/types.h"

// One screen page or image. A text image holds 16-bit cells (low byte the
// character, high byte the attribute); a paletted image one byte per pixel; a
// 32-bit image one 0xAARRGGBB word per pixel.
struct image_record {
  uint8 image_in_use;
  uint8 is_text;
  uint16 image_width;
  uint16 image_height;
  uint8 pixel_bytes;
  uint8 pixel_bits;
  uint32 pixel_mask;
  uint16 screen_mode;
  uint32 fore_color;
  uint32 back_color;
  uint32 last_color;
  int32 font_number;
  int16 print_top_row;
  int16 print_bottom_row;
  int16 cursor_column;
  int16 cursor_row;
  uint8 cursor_visible;
  uint8 cursor_start_line;
  uint8 cursor_stop_line;
  uint8 *image_data;
  uint32 image_flags;  // IMAGE_OWNS_PALETTE | IMAGE_IS_PAGE | IMAGE_OWNS_DATA
  uint32 *image_palette;
  int32 clear_color;
  uint8 blend_off;
  uint8 newline_pending;
  uint8 text_print_mode;
  int32 viewport_x1, viewport_y1, viewport_x2, viewport_y2;
  int32 viewport_origin_x, viewport_origin_y;
  float pen_x, pen_y;
  uint8 coordinate_mode;
  float window_scale_x, window_scale_y, window_shift_x, window_shift_y;
  float window_left, window_top, window_right, window_bottom;
  double draw_angle;
  double draw_step_scale;
  uint8 *cell_marks;  // text pages: one byte per cell once a cell was marked (cell_marks.cpp), else null
};

enum : uint32 { IMAGE_OWNS_PALETTE = 1, IMAGE_IS_PAGE = 2, IMAGE_OWNS_DATA = 4 };

// The table keeps its records in blocks of IMAGE_BLOCK that never move, so a
// record's address stays valid while the program thread adds images and the
// window thread reads the display record. Growth and release hold
// the table's mutex (image_table.cpp).
const int32 IMAGE_BLOCK = 4096;
const int32 IMAGE_MAX_BLOCKS = 1024;
extern int32 image_capacity;
extern int32 image_next_index;
image_record *image_at(int32 index);  // record of a table index below image_capacity

// Largest screen page number that page_ensure will make.
const int32 PAGE_MAX = 4095;
extern int32 *page_table;
extern int32 page_count;
extern int32 page0_is_image;

// A table index with a direct reference to its record.
struct image_ref {
  int32 index;
  image_record *rec;
  image_record *operator->() const { return rec; }
};
extern image_ref dest_image, source_image, display_image;
void image_ref_set(image_ref &ref, int32 index);

extern uint32 default_palette[256];
extern uint32 ega_palette[64];
extern uint8 *blend_color_table;  // [alpha][source][destination]
extern uint8 *blend_alpha_table;  // [alpha1][alpha2]
void palettes_init();
void blend_tables_build();

// Record management.
int32 image_alloc();
int32 image_release(int32 index);
int32 image_new_over_data(uint8 *data, int32 width, int32 height, int32 mode);
int32 image_new(int32 width, int32 height, int32 mode);
void image_reset(int32 index);
void image_restore_palette(image_record *im);
int32 page_ensure(int32 n);                // 0 when the page could not be made
int32 image_handle_resolve(int32 handle);  // table index, or 0 after an error
bool image_mode_valid(int32 mode);
void image_free_record(int32 index);  // frees what it owns and releases it
void image_table_init();              // empties the table, reserves 0 and 1

// Image statements and functions.
int32 func__newimage(int32 width, int32 height, int32 mode, int32 passed);
int32 func__copyimage(int32 handle, int32 passed);
void sub__freeimage(int32 handle, int32 passed);
void image_free_all();
void sub__source(int32 handle);
void sub__dest(int32 handle);
int32 func__source();
int32 func__dest();
int32 func__display();
void sub__blend(int32 handle, int32 passed);
void sub__dontblend(int32 handle, int32 passed);
void sub__clearcolor(uint32 colour, int32 handle, int32 mask);
void sub__setalpha(int32 alpha, uint32 colour1, uint32 colour2, int32 handle, int32 mask);
int32 func__width(int32 handle, int32 passed);
int32 func__height(int32 handle, int32 passed);
int32 func__pixelsize(int32 handle, int32 passed);
int32 func__clearcolor(int32 handle, int32 passed);
int32 func__blend(int32 handle, int32 passed);
uint32 func__defaultcolor(int32 handle, int32 passed);
uint32 func__backgroundcolor(int32 handle, int32 passed);
uint32 func__palettecolor(int32 index, int32 handle, int32 passed);
void sub__palettecolor(int32 index, uint32 colour, int32 handle, int32 passed);
void sub__copypalette(int32 source, int32 destination, int32 mask);

// _LOADIMAGE(file[, mode]); image_load_file takes mode 32, 256 or -1 (like the
// destination) and returns a table index or 0.
struct vxs;
int32 func__loadimage(vxs *file, int32 mode, int32 passed);
int32 image_load_file(const char *path, int32 mode);
// The widest picture that loads: SDL makes no surface 16,384 pixels wide.
enum { IMAGE_LOAD_MAX_WIDTH = 16383 };
// False when a picture file would make its decoder read past its data, loop,
// or claim a picture its data does not hold (a size past IMAGE_LOAD_MAX_WIDTH,
// 65,535 rows or 2^27 pixels, chunks, blocks or rows past the end, GIF codes
// that name no entry), and for a file that no checked decoder takes. A file that
// cannot be opened passes.
bool image_file_fits(const char *path);

// Colour values and components.
uint32 func__rgb(int32 red, int32 green, int32 blue, int32 handle, int32 passed);
uint32 func__rgba(int32 red, int32 green, int32 blue, int32 alpha, int32 handle, int32 passed);
int32 func__alpha(uint32 colour, int32 handle, int32 passed);
int32 func__red(uint32 colour, int32 handle, int32 passed);
int32 func__green(uint32 colour, int32 handle, int32 passed);
int32 func__blue(uint32 colour, int32 handle, int32 passed);
int32 dest_palette_nearest(int32 red, int32 green, int32 blue);
int32 image_palette_nearest(int32 red, int32 green, int32 blue, int32 index);
uint32 func__rgb32(int32 red, int32 green, int32 blue);
uint32 func__rgba32(int32 red, int32 green, int32 blue, int32 alpha);
int32 func__red32(uint32 colour);
int32 func__green32(uint32 colour);
int32 func__blue32(uint32 colour);
int32 func__alpha32(uint32 colour);
