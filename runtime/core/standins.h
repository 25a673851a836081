// Stand-ins for names of other runtime parts that are not built yet; each goes
// when the real one lands.
#pragma once
#include <atomic>
#include "runtime/core/types.h"

#include "runtime/core/thread_flags.h"
#include "runtime/core/events.h"

// Display geometry of the display refresh.
extern int32 picture_offset_x, picture_offset_y;
extern int32 zoom_x, zoom_y;
