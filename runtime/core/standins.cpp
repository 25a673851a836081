// Stand-ins for entry points of runtime/io that the string operations call, until the
// FIELD buffers exist. Weak, so the real definitions take their place.
#include "runtime/core/string_store.h"

__attribute__((weak)) void field_free(vxs *s) { s->field_link = nullptr; }
__attribute__((weak)) void field_update(vxs *s) {}

// Stand-ins for the print engine (runtime/screen) and the INPUT statement's routine,
// which RANDOMIZE without a seed uses.
__attribute__((weak)) void vxs_print(vxs *s, int32 newline) {}
__attribute__((weak)) void vxs_input(int32 count, int32 newline) {}
__attribute__((weak)) uint32 vxs_input_variabletypes[257];
__attribute__((weak)) void *vxs_input_variableoffsets[257];
