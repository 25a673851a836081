// Text output on pages: PRINT's engine (vxs_print), line ends and scrolling,
// comma zones, TAB and SPC, and the LPRINT page.
#pragma once
#include <atomic>
#include "runtime/base/types.h"

struct vxs;
struct image_record;

extern int32 print_controls_as_glyphs;  // 1: control codes print as glyphs
extern int32 tab_spc_cr_size;           // 1 screen, 2 PRINT # to a file
extern int32 tab_fileno;                // file number of the PRINT # in progress
extern int32 tab_LPRINT;                // 1 while an LPRINT statement runs

void vxs_print(vxs *s, int32 newline);
void page_newline();
void makefit(vxs *s);
// One item of a PRINT (LPRINT) statement: the value taken into a descriptor of its
// own, fitted to the line and printed. Returns 1, printing nothing, when an error
// is pending after the value was made.
int32 vxs_print_item(vxs *value);
int32 vxs_lprint_item(vxs *value);
// A number item: the item of its STR$ text and the blank after it, in one call.
int32 vxs_print_number(int64 v);
int32 vxs_print_number(int32 v);
int32 vxs_print_number(int16 v);
int32 vxs_print_number(int8 v);
int32 vxs_print_number(uint64 v);
int32 vxs_print_number(uint32 v);
int32 vxs_print_number(uint16 v);
int32 vxs_print_number(uint8 v);
int32 vxs_print_number(float v);
int32 vxs_print_number(double v);
int32 vxs_print_number(long double v);
int32 vxs_lprint_number(int64 v);
int32 vxs_lprint_number(int32 v);
int32 vxs_lprint_number(int16 v);
int32 vxs_lprint_number(int8 v);
int32 vxs_lprint_number(uint64 v);
int32 vxs_lprint_number(uint32 v);
int32 vxs_lprint_number(uint16 v);
int32 vxs_lprint_number(uint8 v);
int32 vxs_lprint_number(float v);
int32 vxs_lprint_number(double v);
int32 vxs_lprint_number(long double v);
#if defined(__LP64__)
// Literals with an "ll" suffix are long long, a type apart from int64 here.
inline int32 vxs_print_number(long long v) { return vxs_print_number(static_cast<int64>(v)); }
inline int32 vxs_print_number(unsigned long long v) { return vxs_print_number(static_cast<uint64>(v)); }
inline int32 vxs_lprint_number(long long v) { return vxs_lprint_number(static_cast<int64>(v)); }
inline int32 vxs_lprint_number(unsigned long long v) { return vxs_lprint_number(static_cast<uint64>(v)); }
#endif
void tab();
vxs *func_tab(int32 n);
vxs *func_spc(int32 n);
// Columns of a page's text geometry (pixels with a proportional font), at least 1.
int32 text_columns(const image_record *im);

// Cells drawn through code page 437 whatever _MAPUNICODE maps (the editor's
// frames, scroll bars and boxes, which share their codes with text). While
// print_line_drawing is 1 the characters PRINT puts on a text page mark their
// cells; other characters clear the mark. CLS, scrolling and PCOPY carry the
// marks with the cells. No statement of a program sets print_line_drawing, so a
// program's pages never hold a mark and never allocate the mark bytes.
extern int32 print_line_drawing;
void cell_mark_put(image_record *im, size_t cell);  // a PRINT write, as print_line_drawing says
void cell_marks_clear(image_record *im, size_t first, size_t count);
void cell_marks_move(image_record *im, size_t to, size_t from, size_t count);
bool cell_marks_copy(image_record *to, const image_record *from);  // false when out of memory
void cell_marks_free(image_record *im);
// The mark of a cell of the source page as SCREEN(row, column) reads it (0
// outside a text page).
int32 cell_mark_at(int32 row, int32 column);

// The LPRINT page: a 640 x 960 mode 13 image of 60 rows of 80 characters.
// Its mutex (lprint.cpp) is held while the program thread prints on it and while the
// window thread prints or clears it.
extern int32 lprint_image;
extern std::atomic<int32> lprint_active;
extern std::atomic<int32> lprint_page_dirty;
extern std::atomic<int32> lprint_busy;
extern double lprint_last_time;
extern int32 lprint_column;
extern int32 lprint_width;
void vxs_lprint(vxs *s, int32 newline);
void lprint_makefit(vxs *s);
void lprint_page_print();  // hands the page to the printer (either thread, page mutex held)
int32 func_lpos(int32 n);
// Window thread: prints a page whose last output is 10 s old (timer_now is TIMER).
void lprint_window_check(double timer_now);
// Shutdown: prints a page that holds unprinted output.
void lprint_shutdown();

// Neighbours that text output calls.
void tone_queue_add(double frequency, double duration, uint8 wait);
void page_print(const image_record *page);
void sub_cls(int32 method, uint32 colour, int32 mask);
void vxg_sub_view_print(int32 top, int32 bottom, int32 mask);

// Internal to text output.
void lprint_page_clear();  // the LPRINT page blank (colour 15), cursor at the top
void cursor_row_fill(image_record *im, int32 x1, int32 x2);
// Moves the cursor of a proportional-font page to the next multiple of step
// pixels, filling the gap with the background; past the page's width it fills to
// the edge and starts a new line (true then).
bool pixel_stop_advance(image_record *im, int32 step);
