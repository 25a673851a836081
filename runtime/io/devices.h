// Input devices: the device table with the keyboard, the mouse and game controllers,
// their histories of states, and the functions that programs read them with.
#pragma once
#include <SDL/SDL.h>
#include <cstdint>
#include "runtime/base/types.h"

struct vxs;

enum : int32 { DEVICE_CONTROLLER = 1, DEVICE_KEYBOARD = 2, DEVICE_MOUSE = 3 };
constexpr int32 device_table_size = 11;  // record 0 unused, 1 keyboard, 2 mouse, 3..10 controllers

// The key symbol's button on the keyboard device (1..512).
int32 device_key_button(int32 symbol);
// A controller axis value (-32,768..32,767) scaled to -1..1.
float device_axis_scale(int32 value);
// A pointer coordinate inside a picture of `extent` pixels after `margin`, as -1..1.
float device_pointer_axis(int32 position, int32 margin, int32 extent);

int32 device_count();
void device_event(const SDL_Event *event);  // window thread

int32 func__devices();
void onstrig_setup(int32 n, int32 device, int32 device_passed, int32 handler, int64 argument);
vxs *func__device(int32 n, int32 passed);
int32 func__deviceinput(int32 n, int32 passed);
int32 func__button(int32 n, int32 passed);
int32 func__buttonchange(int32 n, int32 passed);
float func__axis(int32 n, int32 passed);
float func__wheel(int32 n, int32 passed);
int32 func__lastbutton(int32 d, int32 passed);
int32 func__lastaxis(int32 d, int32 passed);
int32 func__lastwheel(int32 d, int32 passed);
int32 func_stick(int32 n, int32 b, int32 passed);
int32 func_strig(int32 n, int32 b, int32 passed);
