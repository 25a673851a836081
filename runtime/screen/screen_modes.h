// Screen modes and the classic screen statements: SCREEN, WIDTH, PCOPY, COLOR,
// PALETTE; the text cursor statements CLS, LOCATE, VIEW PRINT and the queries
// CSRLIN, POS and SCREEN().
#pragma once
#include "runtime/base/types.h"

struct image_record;

// Text size the next SCREEN 0 set-up must use (-1 each when not set).
extern int32 pending_width[3];  // columns, rows, font
extern int32 last_active_page;
// 1 while LOCATE may once switch the start-up screen to 80 x 50.
extern int32 locate_auto_width;

// SCREEN: mask 1 mode, 2 colour switch, 4 active page, 8 visual page.
void vxg_screen(int32 mode, int32 colour_switch, int32 active_page, int32 visual_page, int32 fifth, int32 passed);
// WIDTH: keyword 0 none, 1 "#", 2 LPRINT; mask 1 columns, 2 rows.
void vxsub_width(int32 keyword, int32 columns, int32 rows, int32 passed);
void sub_pcopy(int32 source, int32 destination);
// COLOR: mask 1 foreground, 2 background, 4 border.
void vxg_sub_color(uint32 foreground, uint32 background, uint32 border, int32 passed);
// PALETTE: passed 0 without arguments.
void vxg_palette(int32 attribute, int32 colour, int32 passed);
struct byte_element_struct;
void sub_paletteusing(byte_element_struct *array, int32 element_bits);
void page_reset_colors();

// Releases every screen page but page 0; references to them move to page 0.
void pages_release_above_0();
// Text rows of a page, and the viewport reset that page switches make.
int32 page_text_rows(const image_record *im);
void page_text_viewport_reset(image_record *im);

// Cursor statements and queries.
void sub_cls(int32 method, uint32 colour, int32 mask);
void vxg_sub_locate(int32 row, int32 column, int32 cursor, int32 start, int32 stop, int32 mask);
void vxg_sub_view_print(int32 top, int32 bottom, int32 mask);
int32 func_csrlin();
int32 func_pos(int32 unused);
int32 func_screen(int32 row, int32 column, int32 colour_flag, int32 passed);
