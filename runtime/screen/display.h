// What the screen code shares with the display refresh and the start-up: the
// display hold, screen modes and the screen init.
#pragma once
#include <atomic>
#include "runtime/core/types.h"
#include "runtime/core/thread_flags.h"

// 0 makes the next refresh redraw the whole window.
extern std::atomic<int32> window_drawn;

// Asks the refresh to stand still and waits until it holds (or the program stops).
void display_hold_take();

// SCREEN: mask 1 mode, 2 colour switch, 4 active page, 8 visual page.
void vxg_screen(int32 mode, int32 colour_switch, int32 active_page, int32 visual_page, int32 fifth,
                int32 passed);
// COLOR: mask 1 foreground, 2 background, 4 border.
void vxg_sub_color(uint32 foreground, uint32 background, uint32 border, int32 passed);

// Start-up of the screen subsystem: font tables and glyphs, palettes, the image
// table with its reserved records, and the permanent print state.
void screen_init();
