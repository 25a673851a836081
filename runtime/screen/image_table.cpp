// The image table: allocation and release of records, making images and screen
// pages by the mode table, and resolving a program's image arguments.
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <mutex>
#include "runtime/screen/screen.h"
#include "runtime/base/fatal.h"

// Blocks of records; the block array itself never moves.
static std::atomic<image_record *> image_blocks[IMAGE_MAX_BLOCKS];
// Counts the records in the allocated blocks, so it is a multiple of IMAGE_BLOCK and grows only in
// image_table_grow.
int32 image_capacity = 0;
// The lowest index not yet handed out. Released indexes below it wait on image_free_stack and are
// reused first.
int32 image_next_index = 0;
static std::mutex image_table_mutex;
static uint32 *image_free_stack = nullptr;
static int32 image_free_count = 0;
static int32 image_free_capacity = 0;

// Maps a page number to a table index; 0 marks a page that has not been made yet.
int32 *page_table = nullptr;
int32 page_count = 0;
int32 page0_is_image = 0;

image_ref dest_image{0, nullptr}, source_image{0, nullptr}, display_image{0, nullptr};

// Makes no range check, so the index must lie below image_capacity. Index 5000 is slot 904 of
// block 1. The acquire load pairs with the release store in image_table_grow, so a thread that
// sees a block also sees its zeroed records.
image_record *image_at(int32 index) {
  return &image_blocks[index / IMAGE_BLOCK].load(std::memory_order_acquire)[index % IMAGE_BLOCK];
}

void image_ref_set(image_ref &ref, int32 index) {
  ref.index = index;
  ref.rec = image_at(index);
}

static void fatal_alloc(int32 n) { runtime_fatal(n); }

// Adds one block of zeroed records; false when out of memory or blocks.
static bool image_table_grow() {
  // Capacity counts whole blocks, so this quotient is the first empty slot of the block array.
  int32 block = image_capacity / IMAGE_BLOCK;
  if (block >= IMAGE_MAX_BLOCKS) return false;
  image_record *recs = (image_record *)calloc(IMAGE_BLOCK, sizeof(image_record));
  if (!recs) return false;
  image_blocks[block].store(recs, std::memory_order_release);
  image_capacity += IMAGE_BLOCK;
  return true;
}

// Wipes the records of blocks that already exist without freeing the buffers they point to, so
// whatever they own must be released before a repeated call.
void image_table_init() {
  std::lock_guard<std::mutex> lock(image_table_mutex);
  for (int32 b = 0; b < image_capacity / IMAGE_BLOCK; b++)
    memset(image_blocks[b].load(), 0, IMAGE_BLOCK * sizeof(image_record));
  if (image_capacity == 0 && !image_table_grow()) fatal_alloc(502);
  image_next_index = 0;
  image_free_count = 0;
  if (!image_free_stack) {
    image_free_capacity = 4096;
    image_free_stack = (uint32 *)malloc(image_free_capacity * sizeof(uint32));
    if (!image_free_stack) fatal_alloc(503);
  }
  // The table starts with one entry, so page_table[0] can be read even before page 0 exists.
  if (!page_table) {
    page_table = (int32 *)calloc(1, sizeof(int32));
    page_count = 1;
  }
  memset(page_table, 0, page_count * sizeof(int32));
  page0_is_image = 0;
  image_next_index = 2;  // 0 and 1 stay reserved and never in use
  image_ref_set(dest_image, 0);
  image_ref_set(source_image, 0);
  image_ref_set(display_image, 0);
}

int32 image_alloc() {
  std::lock_guard<std::mutex> lock(image_table_mutex);
  int32 index;
  // The index released last is reused first. image_release zeroed its record, so it starts out
  // like one from a fresh block.
  if (image_free_count) {
    index = image_free_stack[--image_free_count];
  } else {
    if (image_next_index >= image_capacity && !image_table_grow()) {
      fatal_alloc(502);
      return 0;
    }
    index = image_next_index++;
  }
  image_at(index)->image_in_use = 1;
  return index;
}

// Gives back the index and the cell marks only. Pixel data and palette are freed by
// image_free_record, which calls this last. Returns 0 for an index out of range or not in use.
int32 image_release(int32 index) {
  if (index < 0 || index >= image_capacity) return 0;
  image_record *im = image_at(index);
  if (!im->image_in_use) return 0;
  std::lock_guard<std::mutex> lock(image_table_mutex);
  // Room on the stack is made before the record is touched, so a failed realloc leaves the image
  // and the old stack as they were.
  if (image_free_count == image_free_capacity) {
    uint32 *grown = (uint32 *)realloc(image_free_stack, (image_free_capacity + 4096) * sizeof(uint32));
    if (!grown) {
      fatal_alloc(503);
      return 0;
    }
    image_free_stack = grown;
    image_free_capacity += 4096;
  }
  // Must come before the memset, which wipes the pointer to the marks.
  cell_marks_free(im);
  memset(im, 0, sizeof(*im));
  image_free_stack[image_free_count++] = (uint32)index;
  return 1;
}

bool image_mode_valid(int32 mode) {
  return mode == 0 || mode == 1 || mode == 2 || (mode >= 7 && mode <= 13) || mode == 256 || mode == 32;
}

// Mode table: pixel bits, pixel bytes, font and foreground of each mode.
static void image_apply_mode(image_record *im) {
  int32 mode = im->screen_mode;
  // Defaults for the cases below, which set only what differs in their mode.
  im->pixel_bytes = 1;
  im->font_number = 16;
  im->fore_color = 15;
  im->back_color = 0;
  im->text_print_mode = 3;
  im->draw_angle = 0;
  im->draw_step_scale = 1.0;
  switch (mode) {
    case 0:
      im->pixel_bits = 16;
      im->pixel_bytes = 2;
      im->fore_color = 7;
      im->is_text = 1;
      im->cursor_visible = 0;
      im->cursor_start_line = 4;
      im->cursor_stop_line = 4;
      break;
    case 1:
      im->pixel_bits = 2;
      im->font_number = 8;
      im->fore_color = 3;
      break;
    case 2:
      im->pixel_bits = 1;
      im->font_number = 8;
      im->fore_color = 1;
      break;
    case 7:
    case 8:
      im->pixel_bits = 4;
      im->font_number = 8;
      break;
    case 9:
      im->pixel_bits = 4;
      im->font_number = 14;
      break;
    case 10:
      im->pixel_bits = 2;
      im->font_number = 14;
      im->fore_color = 3;
      break;
    case 11:
      im->pixel_bits = 1;
      im->fore_color = 1;
      break;
    case 12: im->pixel_bits = 4; break;
    case 13:
      im->pixel_bits = 8;
      im->font_number = 8;
      break;
    case 256: im->pixel_bits = 8; break;
    case 32:
      im->pixel_bits = 32;
      im->pixel_bytes = 4;
      im->fore_color = 0xFFFFFFFF;
      im->back_color = 0xFF000000;
      break;
  }
  im->last_color = im->fore_color;
  // Shifting a 32-bit value by 32 is undefined, so full-width pixels get their mask directly. 4
  // bits give 15.
  im->pixel_mask = im->pixel_bits >= 32 ? 0xFFFFFFFFu : (1u << im->pixel_bits) - 1;
  im->cursor_column = 1;
  im->cursor_row = 1;
  im->print_top_row = 1;
  // A text image's height already counts rows, while a graphics height is divided by the font
  // height. The last row is left out of the print area: 25 rows give a bottom row of 24, and a
  // single row still gives 1.
  int32 rows = im->is_text ? im->image_height : im->image_height / font_height[im->font_number];
  im->print_bottom_row = (int16)(rows - 1 < 1 ? 1 : rows - 1);
  // Graphics modes start with the pen in the centre and the viewport over the whole image: a width
  // of 320 gives pen_x 160 and viewport_x2 319.
  if (mode != 0) {
    im->pen_x = im->image_width / 2.0f;
    im->pen_y = im->image_height / 2.0f;
    im->viewport_x2 = im->image_width - 1;
    im->viewport_y2 = im->image_height - 1;
    im->window_scale_x = im->window_scale_y = 1;
    im->window_right = (float)im->viewport_x2;
    im->window_bottom = (float)im->viewport_y2;
  }
}

// Wraps the caller's buffer without setting IMAGE_OWNS_DATA, so image_free_record leaves that
// buffer alone. Sizes stop at 65535 because the record holds them in 16 bits. Returns 0 on bad
// arguments or when memory runs out.
int32 image_new_over_data(uint8 *data, int32 width, int32 height, int32 mode) {
  if (width < 1 || height < 1 || width > 65535 || height > 65535 || !image_mode_valid(mode)) return 0;
  int32 index = image_alloc();
  if (!index) return 0;
  image_record *im = image_at(index);
  im->image_width = (uint16)width;
  im->image_height = (uint16)height;
  im->screen_mode = (uint16)mode;
  im->image_data = data;
  image_apply_mode(im);
  if (mode != 32) {
    im->image_palette = (uint32 *)calloc(256, sizeof(uint32));
    if (!im->image_palette) {
      image_release(index);
      return 0;
    }
    im->image_flags |= IMAGE_OWNS_PALETTE;
    image_restore_palette(im);
    im->clear_color = -1;
  }
  return index;
}

// Lets image_new_over_data fill in the record with no data, then attaches a buffer suited to the
// pixel format and marks it as owned.
int32 image_new(int32 width, int32 height, int32 mode) {
  int32 index = image_new_over_data(nullptr, width, height, mode);
  if (!index) return 0;
  image_record *im = image_at(index);
  // Widened before multiplying, since the largest permitted sizes overflow int32.
  size_t count = (size_t)width * (size_t)height;
  if (mode == 32) {
    if (!blend_color_table) blend_tables_build();
    im->image_data = (uint8 *)calloc(count, 4);
  } else if (im->is_text) {
    uint16 *cells = (uint16 *)malloc(count * 2);
    if (cells)
      for (size_t i = 0; i < count; i++) cells[i] = 0x0720;
    im->image_data = (uint8 *)cells;
  } else {
    im->image_data = (uint8 *)calloc(count, im->pixel_bytes);
  }
  if (!im->image_data) {
    // IMAGE_OWNS_DATA is not set yet, so this frees just the palette, if there is one, and the
    // record.
    image_free_record(index);
    return 0;
  }
  im->image_flags |= IMAGE_OWNS_DATA;
  return index;
}

// Puts the mode's defaults back and zeroes the pixels in place. Size, buffers and index stay the
// same, so references to the record remain valid.
void image_reset(int32 index) {
  image_record *im = image_at(index);
  image_record keep = *im;
  image_apply_mode(im);
  im->viewport_x1 = keep.viewport_x1;
  im->viewport_y1 = keep.viewport_y1;
  im->viewport_origin_x = keep.viewport_origin_x;
  im->viewport_origin_y = keep.viewport_origin_y;
  im->coordinate_mode = keep.coordinate_mode;
  im->window_shift_x = keep.window_shift_x;
  im->window_shift_y = keep.window_shift_y;
  im->window_left = keep.window_left;
  im->window_top = keep.window_top;
  if (im->screen_mode != 32) {
    image_restore_palette(im);
    im->clear_color = -1;
  }
  memset(im->image_data, 0, (size_t)im->image_width * im->image_height * im->pixel_bytes);
  cell_marks_free(im);
}

// The flags decide what is freed: a page that borrows page 0's palette, or an image over a
// caller's buffer, leaves that memory to its owner.
void image_free_record(int32 index) {
  image_record *im = image_at(index);
  if (im->image_flags & IMAGE_OWNS_DATA) free(im->image_data);
  if (im->image_flags & IMAGE_OWNS_PALETTE) free(im->image_palette);
  im->image_data = nullptr;
  im->image_palette = nullptr;
  image_release(index);
}

// Returns the table index of page n, making the page on first use with the size, mode and font of
// page 0. n must not be negative; image_handle_resolve passes on only handles from 0 up.
int32 page_ensure(int32 n) {
  if (n > PAGE_MAX) {
    error(5);
    return 0;
  }
  if (n >= page_count) {
    int32 *grown = (int32 *)realloc(page_table, (n + 1) * sizeof(int32));
    if (!grown) {
      error(7);
      return 0;
    }
    // New entries must read as 0, meaning not made. Going from 1 entry to page 3 clears entries 1
    // to 3.
    memset(grown + page_count, 0, (n + 1 - page_count) * sizeof(int32));
    page_table = grown;
    page_count = n + 1;
  }
  if (page_table[n]) return page_table[n];
  if (!page_table[0]) {
    error(5);
    return 0;
  }
  image_record *p0 = image_at(page_table[0]);
  int32 index = image_new(p0->image_width, p0->image_height, p0->screen_mode);
  if (!index) {
    error(7);
    return 0;
  }
  image_record *im = image_at(index);
  // Paletted pages share page 0's palette, so a colour change shows on all of them. The ownership
  // flag is cleared along with the swap, or freeing this page would free the palette page 0 still
  // uses.
  if (im->screen_mode != 32) {
    free(im->image_palette);
    im->image_flags &= ~IMAGE_OWNS_PALETTE;
    im->image_palette = p0->image_palette;
  }
  im->image_flags |= IMAGE_IS_PAGE;
  image_set_font(p0->font_number, im);
  page_table[n] = index;
  return index;
}

// Negative handles name images and the rest name pages: -5 is table index 5, while 5 is page 5,
// made if needed.
int32 image_handle_resolve(int32 handle) {
  if (handle < 0) {
    // Negated in 64 bits because the lowest int32 has no positive counterpart.
    int64 index = -(int64)handle;
    if (index >= image_next_index || !image_at((int32)index)->image_in_use) {
      error(258);
      return 0;
    }
    return (int32)index;
  }
  return page_ensure(handle);
}
