// The string store. Descriptors come from blocks of 65,536 and a free stack; main-heap
// bytes are carved from one block by a top offset, with 32 spare bytes per new string
// so that assignments can grow in place; conventional strings live in dblock from
// offset 256 up, with a 4-byte record below cmem_sp for each non-temporary one.
// Lists are compacted only when they overflow, heaps only when their top is reached.
#include "runtime/base/string_store.h"
#include "runtime/base/dos_memory.h"
#include "runtime/base/errors.h"
#include "runtime/base/fatal.h"
#include <cstdlib>
#include <cstring>

vxs_list vxs_main_list;
vxs_list vxs_cmem_list;
vxs **vxs_tmp_list;
uint32 vxs_tmp_list_nexti = 1;
uint32 vxs_tmp_list_capacity = 65535;
vxs_heap vxs_main_heap;
int32 vxs_cmem_sp = 256;
vxs *vxs_append_owner;
uint8 *vxs_append_end;
vxs *nothingstring;
vxs *singlespace_string;

static uint8 empty_text[1];

// --- Descriptor pool -----------------------------------------------------------------

constexpr uint32 pool_block_size = 65536;
static vxs *pool_block;
static uint32 pool_used = pool_block_size;  // forces the first block
static vxs **pool_free;
static uint32 pool_free_count;
static uint32 pool_free_capacity;

// Generated programs make strings from their own static initialisers, which may run
// before this file's; the first constructor then builds the store.
static inline void store_ready() {
  if (__builtin_expect(!vxs_main_heap.base, 0)) strings_init();
}

static vxs *descriptor_take() {
  vxs *s;
  if (pool_free_count) {
    s = pool_free[--pool_free_count];
    std::memset(s, 0, sizeof *s);
    return s;
  }
  if (pool_used == pool_block_size) {
    pool_block = static_cast<vxs *>(std::calloc(pool_block_size, sizeof(vxs)));
    if (!pool_block) runtime_fatal(508);
    pool_used = 0;
  }
  return &pool_block[pool_used++];
}

void vxs_descriptor_release(vxs *s) {
  if (pool_free_count == pool_free_capacity) {
    uint32 grown = pool_free_capacity * 2;
    vxs **p = static_cast<vxs **>(std::realloc(pool_free, sizeof(vxs *) * grown));
    if (!p) runtime_fatal(508);
    pool_free = p;
    pool_free_capacity = grown;
  }
  pool_free[pool_free_count++] = s;
}

// --- Lists -----------------------------------------------------------------------

static vxs **list_alloc(uint32 capacity, bool zeroed) {
  size_t bytes = sizeof(vxs *) * (static_cast<size_t>(capacity) + 1);
  void *p = zeroed ? std::calloc(1, bytes) : std::malloc(bytes);
  return static_cast<vxs **>(p);
}

void vxs_list_add(vxs_list &list, vxs *s) {
  if (list.next > list.capacity) {
    uint32 j = 0;
    for (uint32 i = 0; i < list.next; i++) {
      vxs *e = list.entry[i];
      if (e == VXS_RELEASED) continue;
      list.entry[j] = e;
      e->heap_slot = j++;
    }
    list.next = j;
    if (list.next >= list.capacity / 2) {
      uint32 grown = list.capacity * 2;
      vxs **p = static_cast<vxs **>(std::realloc(list.entry, sizeof(vxs *) * (static_cast<size_t>(grown) + 1)));
      if (!p || grown < list.capacity) runtime_fatal(&list == &vxs_cmem_list ? 509 : 510);
      list.entry = p;
      list.capacity = grown;
    }
  }
  list.entry[list.next] = s;
  s->heap_slot = list.next++;
}

static void tmp_list_add(vxs *s) {
  if (vxs_tmp_list_nexti > vxs_tmp_list_capacity) {
    uint32 grown = vxs_tmp_list_capacity * 2;
    vxs **p = static_cast<vxs **>(std::realloc(vxs_tmp_list, sizeof(vxs *) * (static_cast<size_t>(grown) + 1)));
    if (!p || grown < vxs_tmp_list_capacity) runtime_fatal(511);
    vxs_tmp_list = p;
    vxs_tmp_list_capacity = grown;
  }
  vxs_tmp_list[vxs_tmp_list_nexti] = s;
  s->temp_slot = vxs_tmp_list_nexti++;
  s->tmp = 1;
}

// Takes s off the temporary list; the next index shrinks back over released entries.
void vxs_tmp_unlist(vxs *s) {
  if (!s->temp_slot) return;
  vxs_tmp_list[s->temp_slot] = VXS_RELEASED;
  s->temp_slot = 0;
  while (vxs_tmp_list_nexti > 1 && vxs_tmp_list[vxs_tmp_list_nexti - 1] == VXS_RELEASED) vxs_tmp_list_nexti--;
}

void vxs_maketmp(vxs *s) { tmp_list_add(s); }

// FIELD's side of a bound string (set by FIELD before it binds one).
void (*field_string_changed)(vxs *s) = nullptr;
void (*field_string_freed)(vxs *s) = nullptr;

// --- Shared extension ------------------------------------------------------------------
// Appending to a string variable that ends the heap (a$ = a$ + x) builds the result
// over the variable's own bytes: the result holds them as a prefix and is marked
// readonly, so nothing changes it in place. Assigning it back to the variable adopts
// it without a copy; anything else that would write either string first gives the
// result bytes of its own (vxs_unshare). At most one such pair exists.

vxs *vxs_shared_owner;
vxs *vxs_shared_tmp;

vxs *vxs_extend_shared(vxs *a, uint32 extra) {
  if (a == vxs_append_owner) vxs_append_close();  // the extension takes the window's bytes
  vxs *t = descriptor_take();
  t->chr = a->chr;
  t->len = a->len + extra;
  vxs_list_add(vxs_main_list, t);
  tmp_list_add(t);
  t->readonly = 1;
  uint64 end = static_cast<uint64>(t->chr + t->len - vxs_main_heap.base);
  if (end > vxs_main_heap.top) vxs_main_heap.top = end;
  vxs_shared_owner = a;
  vxs_shared_tmp = t;
  return t;
}

void vxs_unshare() {
  vxs *t = vxs_shared_tmp;
  if (!t) return;
  vxs_heap &h = vxs_main_heap;
  if (h.top + t->len > h.size) vxs_main_heap_compact(t->len);  // still moves as a pair
  vxs_shared_tmp = vxs_shared_owner = nullptr;
  vxs_main_list.entry[t->heap_slot] = VXS_RELEASED;
  uint8 *bytes = h.base + h.top;
  h.top += t->len;
  std::memcpy(bytes, t->chr, t->len);
  t->chr = bytes;
  t->readonly = 0;
  vxs_list_add(vxs_main_list, t);
}

// --- Main heap ----------------------------------------------------------------------

// Compacts the main heap and grows it when the request would still leave it too
// full; false when it cannot grow, which is fatal unless the caller gives way.
static bool main_heap_compact(uint64 request, bool fatal) {
  vxs_heap &h = vxs_main_heap;
  vxs_append_close();
  if (vxs_main_list.next) {
    uint8 *cursor = h.base;
    for (uint32 i = 0; i < vxs_main_list.next; i++) {
      vxs *s = vxs_main_list.entry[i];
      if (s == VXS_RELEASED) continue;
      if (s->chr > cursor + 32) {
        bool joint = s == vxs_shared_owner;  // its extension shares these bytes
        std::memmove(cursor, s->chr, joint ? vxs_shared_tmp->len : s->len);
        s->chr = cursor;
        if (joint) vxs_shared_tmp->chr = cursor;
      }
      if (s->chr + s->len > cursor) cursor = s->chr + s->len;
    }
    h.top = static_cast<uint64>(cursor - h.base);
  }
  if (2 * h.top + request + 32 >= h.size) {
    uint64 grown = 2 * h.size + request;
    uptrszint old = reinterpret_cast<uptrszint>(h.base);
    uint8 *p = static_cast<uint8 *>(std::realloc(h.base, grown));
    if (!p && fatal) runtime_fatal(512);
    if (!p) return false;
    h.base = p;
    h.size = grown;
    if (reinterpret_cast<uptrszint>(p) != old) {
      for (uint32 i = 0; i < vxs_main_list.next; i++) {
        vxs *s = vxs_main_list.entry[i];
        if (s == VXS_RELEASED) continue;
        s->chr = p + (reinterpret_cast<uptrszint>(s->chr) - old);
      }
    }
  }
  return true;
}

void vxs_main_heap_compact(uint64 request) { main_heap_compact(request, true); }

bool vxs_main_heap_room(uint64 request, bool report) {
  vxs_heap &h = vxs_main_heap;
  if (h.top + request <= h.size) return true;
  if (main_heap_compact(request, false) && h.top + request <= h.size) return true;
  if (report) error(14);
  return false;
}

vxs *vxs_new(uint32 size, int32 tmp) {
  store_ready();
  if (size > vxs_max_length) {
    error(14);
    size = 0;
  }
  vxs_heap &h = vxs_main_heap;
  if (h.top + size + 32 > h.size) vxs_main_heap_compact(static_cast<uint64>(size) + 32);
  vxs *s = descriptor_take();
  s->len = size;
  s->chr = h.base + h.top;
  h.top += static_cast<uint64>(size) + 32;
  vxs_list_add(vxs_main_list, s);
  if (tmp) tmp_list_add(s);
  return s;
}

// --- Conventional string area ---------------------------------------------------------

void vxs_cmem_record_update(vxs *s) {
  if (!s->cmem_descriptor) return;
  uint16 length = static_cast<uint16>(s->len);
  uint16 offset = static_cast<uint16>(s->chr - dblock);
  s->cmem_descriptor[0] = static_cast<uint8>(length);
  s->cmem_descriptor[1] = static_cast<uint8>(length >> 8);
  s->cmem_descriptor[2] = static_cast<uint8>(offset);
  s->cmem_descriptor[3] = static_cast<uint8>(offset >> 8);
}

void vxs_cmem_compact(uint32 request) {
  vxs_cmem_sp = 256;
  uint8 *cursor = dblock + 256;
  for (uint32 i = 0; i < vxs_cmem_list.next; i++) {
    vxs *s = vxs_cmem_list.entry[i];
    if (s == VXS_RELEASED) continue;
    if (s->chr != cursor) {
      std::memmove(cursor, s->chr, s->len);
      s->chr = cursor;
      vxs_cmem_record_update(s);
    }
    cursor += s->len;
    vxs_cmem_sp += static_cast<int32>(s->len);
  }
  if (static_cast<int64>(vxs_cmem_sp) + request > cmem_sp) runtime_fatal(513);
}

// Pushes the 4-byte record that VARPTR reaches onto the descending stack of dblock.
static void cmem_record_push(vxs *s, int32 fatal) {
  cmem_sp -= 4;
  s->cmem_descriptor = dblock + cmem_sp;
  if (cmem_sp < vxs_cmem_sp) runtime_fatal(fatal);
  s->cmem_descriptor_offset = static_cast<uint16>(cmem_sp);
  vxs_cmem_record_update(s);
}

vxs *vxs_new_cmem(uint32 size, int32 tmp) {
  store_ready();
  if (static_cast<int64>(vxs_cmem_sp) + size > cmem_sp) vxs_cmem_compact(size);
  vxs *s = descriptor_take();
  s->len = size;
  s->chr = dblock + vxs_cmem_sp;
  vxs_cmem_sp += static_cast<int32>(size);
  s->cmem_resident = 1;
  vxs_list_add(vxs_cmem_list, s);
  if (tmp) tmp_list_add(s);
  else cmem_record_push(s, 514);
  return s;
}

// --- Descriptors over bytes owned elsewhere ------------------------------------------------

vxs *vxs_new_fixed(uint8 *data, uint32 length, int32 tmp) {
  store_ready();
  vxs *s = descriptor_take();
  s->len = length;
  s->chr = data;
  s->fixed = 1;
  if (tmp) tmp_list_add(s);
  else if (data > dblock && data < dblock + 65536) cmem_record_push(s, 515);
  return s;
}

vxs *vxs_new_txt_len(const char *text, uint32 length) {
  store_ready();
  vxs *s = descriptor_take();
  s->len = text ? length : 0;
  s->chr = text ? reinterpret_cast<uint8 *>(const_cast<char *>(text)) : empty_text;
  tmp_list_add(s);
  s->readonly = 1;
  return s;
}

// CHR$ results: one permanent read-only descriptor per byte, never freed or changed.
vxs *vxs_byte_strings[256];

vxs *vxs_byte_string(uint8 byte) {
  static uint8 bytes[256];
  vxs *&s = vxs_byte_strings[byte];
  if (__builtin_expect(!s, 0)) {
    store_ready();
    s = descriptor_take();
    bytes[byte] = byte;
    s->chr = &bytes[byte];
    s->len = 1;
    s->readonly = 1;
  }
  return s;
}

vxs *vxs_new_txt(const char *text) { return vxs_new_txt_len(text, text ? static_cast<uint32>(std::strlen(text)) : 0); }

// --- Release ---------------------------------------------------------------------------

void vxs_free(vxs *s) {
  if (s == vxs_append_owner) vxs_append_close();
  if (s == vxs_shared_tmp || s == vxs_shared_owner) {
    vxs_shared_tmp->readonly = 0;  // the survivor owns the bytes alone
    vxs_shared_tmp = vxs_shared_owner = nullptr;
  }
  if (s->field_link) field_string_freed(s);
  vxs_tmp_unlist(s);
  if (s->fixed || s->readonly) {
    vxs_descriptor_release(s);
    return;
  }
  if (s->cmem_resident) {
    vxs_cmem_list.entry[s->heap_slot] = VXS_RELEASED;
    if (s->heap_slot + 1 == vxs_cmem_list.next) vxs_cmem_list.next--;
  } else {
    vxs_list &l = vxs_main_list;
    vxs_heap &h = vxs_main_heap;
    l.entry[s->heap_slot] = VXS_RELEASED;
    while (l.next && l.entry[l.next - 1] == VXS_RELEASED) l.next--;
    if (l.next) {
      vxs *last = l.entry[l.next - 1];
      uint64 top = static_cast<uint64>(last->chr + last->len - h.base) + 32;
      h.top = top < h.size ? top : h.size;
      if (vxs_append_end > h.base + h.top) vxs_append_end = h.base + h.top;  // still below the top
    } else {
      h.top = 0;
    }
  }
  vxs_descriptor_release(s);
}

void vxs_cleanup_from(uint32 base) {
  while (vxs_tmp_list_nexti > base) {
    vxs *s = vxs_tmp_list[vxs_tmp_list_nexti - 1];
    if (s == VXS_RELEASED || !s) vxs_tmp_list_nexti--;
    else vxs_free(s);  // unlists s, which lowers the next index
  }
}

// --- Start ------------------------------------------------------------------------------

void strings_init() {
  static bool done = false;
  if (done) return;
  done = true;
  dos_memory_init();
  pool_free_capacity = 65536;
  pool_free = static_cast<vxs **>(std::malloc(sizeof(vxs *) * pool_free_capacity));
  vxs_main_list = {list_alloc(65535, false), 0, 65535};
  vxs_cmem_list = {list_alloc(65535, false), 0, 65535};
  vxs_tmp_list = list_alloc(vxs_tmp_list_capacity, true);
  vxs_main_heap.size = 1048576;
  vxs_main_heap.base = static_cast<uint8 *>(std::malloc(vxs_main_heap.size));
  vxs_main_heap.top = 0;
  if (!pool_free || !vxs_main_list.entry || !vxs_cmem_list.entry || !vxs_tmp_list || !vxs_main_heap.base)
    runtime_fatal(257);
  nothingstring = vxs_new_cmem(0, 0);
  singlespace_string = vxs_new_cmem(1, 0);
  singlespace_string->chr[0] = ' ';
}

// The tables exist before any code of the program runs.
static const bool strings_ready = (strings_init(), true);
