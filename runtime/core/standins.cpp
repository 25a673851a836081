// Minimal stand-ins under the real names of parts that are not built yet. Weak,
// so the real definitions take their place.
#include "runtime/core/standins.h"
#include "runtime/core/io_ports.h"
#include "runtime/screen/screen.h"
#include "runtime/core/string_store.h"

#define WEAK __attribute__((weak))

// The print engine (runtime/screen).
WEAK void vxs_print(vxs *s, int32 newline) {}

// Display geometry of the display refresh.
WEAK int32 picture_offset_x = 0, picture_offset_y = 0;
WEAK int32 zoom_x = 1, zoom_y = 1;

// Text output: control codes as glyphs while the soft-key bar prints.
WEAK int32 print_controls_as_glyphs = 0;
WEAK int32 func__printwidth(vxs *text, int32 handle, int32 passed) { return 0; }
