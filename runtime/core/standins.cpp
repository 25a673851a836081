// Stand-ins for entry points of runtime/io that the string operations call, until the
// FIELD buffers exist. Weak, so the real definitions take their place.
#include "runtime/core/string_store.h"

__attribute__((weak)) void field_free(vxs *s) { s->field_link = nullptr; }
__attribute__((weak)) void field_update(vxs *s) {}
