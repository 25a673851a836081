// Printing, desktop capture and simulated input: _PRINTIMAGE and the pages that
// LPRINT hands over, _SCREENIMAGE, _SCREENCLICK and _SCREENPRINT.
#pragma once
#include <iosfwd>  // std::string declared only (runtime/program.h)
#include <vector>
#include "runtime/base/types.h"
#include "runtime/platform/platform.h"

struct vxs;
struct image_record;

// _PRINTIMAGE: an image (negative handle) or a screen page stretched to the page.
void sub__printimage(int32 image);
// Prints a graphics record without touching the image table (either thread).
void page_print(const image_record *page);

// The page in pixels: ZELV_PRINT_PAGE=WIDTHxHEIGHT, by default A4 at 150 dpi.
struct print_page_size {
  int32 width, height;
};
print_page_size print_page_size_now();
// Where pages go without a printer: ZELV_PRINT_SPOOL, else
// $XDG_DATA_HOME/zelv/print (~/.local/share/zelv/print).
std::string print_spool_folder();
// Hands a page (a BMP file's bytes) to lp; when ZELV_PRINT_SPOOL is set, lp is not
// installed or does not print it, writes it as the next free pageNNNN.bmp in
// the spool folder. Returns the spool file, or "" when lp took the page (or
// nothing could be written).
std::string print_page_hand_over(const std::string &bmp);

// _SCREENIMAGE: a new 32-bit image of the desktop, -1 when none is available.
int32 func__screenimage();
// _SCREENCLICK: a left click at desktop pixel (x, y).
void sub__screenclick(int32 x, int32 y);
// _SCREENPRINT: the text typed as key presses into the focused window.
void sub__screenprint(vxs *text);

// The key presses that _SCREENPRINT sends for a text, in order.
std::vector<desktop_key> screenprint_keys(const std::string &text);
