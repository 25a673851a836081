// Entry points of other runtime parts that start-up, the window loop and END
// call: the display refresh, sound and devices. Private to these files; the declarations
// match the owners' headers, which take over as those parts land.
#pragma once
#include "runtime/core/types.h"

struct vxs;
union SDL_Event;

// The display refresh (runtime/screen).
void display_refresh();

// Sound, devices and files (runtime/io).
void tone_queue_serve();                    // the window loop's service of the tone queue
void sound_play_limit_check();              // stops the streamed music at its play limit
void sound_close_all();                     // CLEAR: empties the tone queue, closes every sound
void device_event(const SDL_Event *event);  // device histories, controller events
int32 device_count();                       // records of the device table, 0 before _DEVICES
int32 func__devices();
void files_flush_all();  // best effort, before a fatal exit
