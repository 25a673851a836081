// BASIC strings at the edge of runtime/io: bytes out of a vxs, results into one.
#pragma once
#include <cstring>
#include <string>
#include "runtime/base/string_store.h"
#include "runtime/base/string_ops.h"

// A new temporary holding the bytes.
inline vxs *io_temp_string(const std::string &bytes) {
  vxs *t = vxs_new((uint32)bytes.size(), 1);
  if (!bytes.empty()) memcpy(t->chr, bytes.data(), bytes.size());
  return t;
}

// Assigns the bytes to a BASIC string variable.
inline void io_assign(vxs *destination, const std::string &bytes) { vxs_set(destination, io_temp_string(bytes)); }

// A copy of a string argument's bytes; a temporary argument is released.
inline std::string io_take_bytes(vxs *s) {
  std::string bytes((const char *)s->chr, s->len);
  if (s->tmp) vxs_free(s);
  return bytes;
}
