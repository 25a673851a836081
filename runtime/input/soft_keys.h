// Soft keys: the texts that function keys type (KEY n, text), user keys for ON KEY
// (KEY 15 to 29), and the soft-key bar (KEY ON, KEY OFF, KEY LIST).
#pragma once
#include <iosfwd>  // std::string declared only (runtime/program.h)
#include "runtime/base/types.h"

struct vxs;

// The soft-key texts, per key_traps record. KEY n, text writes them on the program
// thread while key presses read them on the window thread, so both go through a
// lock and readers get a copy.
bool soft_key_text_get(int32 record, std::string *text);  // false: none assigned
void soft_key_text_set(int32 record, const std::string &text);
void soft_key_texts_clear();

void key_on();
void key_off();
void key_list();
void key_assign(int32 n, vxs *text);
void key_bar_refresh();
void key_bar_redraw_all();  // after the page was cleared or its mode set

extern int32 key_bar_on;
extern int32 key_bar_shown;
extern int32 key_bar_dirty;
