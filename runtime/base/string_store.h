// The string store: the vxs descriptor, its pool, the main heap and the
// conventional-memory string area, the heap lists and the temporary list.
#pragma once
#include <cstddef>
#include <cstring>
#include "runtime/base/types.h"

struct field_binding;  // a FIELD tie to a file's record buffer (runtime/io)

// Every BASIC string. Generated code reads and writes these fields by name.
// The longest string LEN can describe; a longer result is error 14.
const uint32 vxs_max_length = 0x7FFFFFFF;

struct vxs {
  uint8 *chr;  // first byte; no terminator
  uint32 len;
  // The four kinds side by side, so that vxs_plain can test them at once.
  uint8 tmp;
  uint8 fixed;                    // fixed length over bytes owned elsewhere
  uint8 readonly;                 // bytes owned elsewhere, never written
  uint8 cmem_resident;            // bytes in the conventional string area
  uint8 *cmem_descriptor;         // 4-byte record in cmem (length, offset), or null
  uint16 cmem_descriptor_offset;  // its offset from dblock: VARPTR of the string
  uint32 heap_slot;               // index on vxs_main_list or vxs_cmem_list
  uint32 temp_slot;               // index on vxs_tmp_list, 0 = not listed
  field_binding *field_link;
};
static_assert(offsetof(vxs, fixed) == offsetof(vxs, tmp) + 1 && offsetof(vxs, readonly) == offsetof(vxs, tmp) + 2 &&
                  offsetof(vxs, cmem_resident) == offsetof(vxs, tmp) + 3,
              "the kinds are read as one word");

// A variable's own bytes in the main heap: not a temporary, fixed-length, read-only
// or in the conventional area.
inline bool vxs_plain(const vxs *s) {
  uint32 kinds;
  std::memcpy(&kinds, reinterpret_cast<const unsigned char *>(s) + offsetof(vxs, tmp), sizeof kinds);
  return kinds == 0;
}

// A string bound to a file's buffer by FIELD (field_link set): FIELD points these
// at its own functions before it binds one. Changed copies the new bytes into the
// buffer; freed drops the binding.
extern void (*field_string_changed)(vxs *s);
extern void (*field_string_freed)(vxs *s);

// The 4-byte record in emulated memory that VARPTR of a string reaches (little-endian).
struct cmem_string_descriptor {
  uint16 len;
  uint16 offset;  // of the first byte, from dblock
};
static_assert(sizeof(cmem_string_descriptor) == 4, "a record is 4 bytes");

// A heap-list entry that has been released.
#define VXS_RELEASED (reinterpret_cast<vxs *>(static_cast<ptrszint>(-1)))

// A bookkeeping list: capacity + 1 entries of room, next = entries in use.
struct vxs_list {
  vxs **entry;
  uint32 next;
  uint32 capacity;
};
extern vxs_list vxs_main_list;
extern vxs_list vxs_cmem_list;
extern vxs **vxs_tmp_list;
extern uint32 vxs_tmp_list_nexti;
extern uint32 vxs_tmp_list_capacity;

// The main heap: one growable block carved from the top.
struct vxs_heap {
  uint8 *base;
  uint64 size;
  uint64 top;
};
extern vxs_heap vxs_main_heap;
extern int32 vxs_cmem_sp;  // first free offset of the conventional string area

extern vxs *nothingstring;       // the shared empty string; never changed
extern vxs *singlespace_string;  // " "

vxs *vxs_new(uint32 size, int32 tmp);
vxs *vxs_new_cmem(uint32 size, int32 tmp);
vxs *vxs_new_txt(const char *text);
vxs *vxs_new_txt_len(const char *text, uint32 length);
vxs *vxs_new_fixed(uint8 *data, uint32 length, int32 tmp);
vxs *vxs_byte_string(uint8 byte);   // permanent and read-only
extern vxs *vxs_byte_strings[256];  // those made so far
void vxs_maketmp(vxs *s);
void vxs_free(vxs *s);
void vxs_cleanup_from(uint32 base);
// Frees the temporaries listed from base up; returns value, so that a condition can
// be tested after its statement's temporaries are gone.
inline int32 vxs_cleanup(uint32 base, int32 value) {
  if (vxs_tmp_list_nexti > base) vxs_cleanup_from(base);
  return value;
}

// A string is a reusable temporary when an operation may change it in place.
inline bool vxs_reusable(const vxs *s) { return s->tmp && !s->fixed && !s->readonly && !s->cmem_resident; }

// Makes the store's tables and the permanent strings; safe to call again.
void strings_init();

// The append window: a plain variable with free bytes after it up to end, left by
// vxs_append_other, which the next bytes appended to it take at once (vxs_byte_fits).
// Whatever lists, frees, moves or assigns a main-heap string, or binds one by FIELD,
// closes it first, so that an open window holds no byte of any other string and
// lies below the heap's top.
extern vxs *vxs_append_owner;
extern uint8 *vxs_append_end;
inline void vxs_append_close() { vxs_append_owner = nullptr; }

// Store internals shared with assignment (string_ops.cpp).
void vxs_list_add(vxs_list &list, vxs *s);
void vxs_main_heap_compact(uint64 request);
// Room for request bytes at the main heap's top, compacting or growing it; false
// when the heap cannot grow so far, with error 14 (Out of string space) when asked
// to report it: for the operations whose long results may ask more than the
// machine gives.
bool vxs_main_heap_room(uint64 request, bool report = true);
void vxs_cmem_compact(uint32 request);
void vxs_tmp_unlist(vxs *s);
void vxs_descriptor_release(vxs *s);
void vxs_cmem_record_update(vxs *s);
extern vxs *vxs_shared_owner;  // a variable whose bytes begin vxs_shared_tmp
extern vxs *vxs_shared_tmp;
vxs *vxs_extend_shared(vxs *a, uint32 extra);
void vxs_unshare();
