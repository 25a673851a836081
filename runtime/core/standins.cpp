// Minimal stand-ins under the real names of parts that are not built yet. Weak,
// so the real definitions take their place.
#include "runtime/core/standins.h"
#include "runtime/core/io_ports.h"
#include "runtime/screen/screen.h"
#include "runtime/core/string_store.h"

#define WEAK __attribute__((weak))

// Display geometry of the display refresh.
WEAK int32 picture_offset_x = 0, picture_offset_y = 0;
WEAK int32 zoom_x = 1, zoom_y = 1;
