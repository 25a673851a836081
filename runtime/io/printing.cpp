// _PRINTIMAGE and the printing of pages: the image stretched onto a page of the
// configured size in a private buffer, then handed to the printer as a BMP file.
#include "runtime/io/printing.h"
#include "runtime/screen/screen.h"
#include "runtime/base/errors.h"
#include <cstdlib>
#include <cstdio>
#include <new>
#include <string>

print_page_size print_page_size_now() {
  print_page_size size{1240, 1754};
  const char *text = std::getenv("ZELV_PRINT_PAGE");
  int w = 0, h = 0;
  char extra = 0;
  if (text && std::sscanf(text, "%dx%d%c", &w, &h, &extra) == 2 && w >= 1 && h >= 1 && w <= 16384 && h <= 16384)
    size = {w, h};
  return size;
}

void page_print(const image_record *page) {
  if (!page || !page->image_data || page->is_text) return;
  print_page_size size = print_page_size_now();
  uint32 *pixels = new (std::nothrow) uint32[(size_t)size.width * size.height]();
  if (!pixels) return;  // no page image: the job ends quietly
  image_record sheet = {};
  sheet.image_in_use = 1;
  sheet.image_width = (uint16)size.width;
  sheet.image_height = (uint16)size.height;
  sheet.pixel_bytes = 4;
  sheet.pixel_bits = 32;
  sheet.pixel_mask = 0xFFFFFFFFu;
  sheet.screen_mode = 32;
  sheet.clear_color = -1;
  sheet.blend_off = 1;
  sheet.image_data = (uint8 *)pixels;
  image_put_whole(page, &sheet);
  std::string bmp = graphics_page_bmp(&sheet);
  delete[] pixels;
  print_page_hand_over(bmp);
}

void sub__printimage(int32 handle) {
  int32 index = image_handle_resolve(handle);
  if (!index) return;
  const image_record *im = image_at(index);
  if (im->is_text) return error(5);  // as _PUTIMAGE from a text page
  page_print(im);
}
