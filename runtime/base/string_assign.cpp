// String assignment and concatenation. Assignment avoids copying where it can: a
// temporary's bytes are adopted, a shorter value is copied in place, a longer one
// grows into the free bytes after the string before the string is relocated. An
// append to a variable (a$ = a$ + x) grows it into the free bytes after it, or moves
// it with room to grow.
#include "runtime/base/string_ops.h"
#include "runtime/base/dos_memory.h"
#include "runtime/base/fatal.h"
#include "runtime/base/errors.h"
#include <algorithm>
#include <cstring>

static vxs_list &list_of(vxs *s) { return s->cmem_resident ? vxs_cmem_list : vxs_main_list; }

static uint8 *area_limit(vxs *s) {
  return s->cmem_resident ? dblock + cmem_sp : vxs_main_heap.base + vxs_main_heap.size;
}

static void area_top_set(vxs *s) {
  uint8 *end = s->chr + s->len;
  if (s->cmem_resident) vxs_cmem_sp = static_cast<int32>(end - dblock);
  else vxs_main_heap.top = static_cast<uint64>(end - vxs_main_heap.base);
}

// dest becomes the owner of src's bytes and list entry; src's descriptor goes.
static void take_over(vxs *dest, vxs *src) {
  vxs_list &l = list_of(dest);
  l.entry[dest->heap_slot] = VXS_RELEASED;
  dest->heap_slot = src->heap_slot;
  l.entry[dest->heap_slot] = dest;
  vxs_tmp_unlist(src);
  dest->chr = src->chr;
  dest->len = src->len;
  vxs_descriptor_release(src);
}

// Grows dest to length bytes without moving it, when the bytes after it are free.
static bool grow_in_place(vxs *dest, vxs *src, uint32 length) {
  vxs_list &l = list_of(dest);
  uint32 slot = dest->heap_slot;
  if (slot + 1 < l.next) {
    for (uint32 i = slot + 1; i < l.next; i++) {
      vxs *e = l.entry[i];
      if (e == VXS_RELEASED) continue;
      if (e->chr < dest->chr + length) return false;
      std::memmove(dest->chr, src->chr, length);
      dest->len = length;
      return true;
    }
    l.next = slot + 1;  // nothing lives after dest
  }
  if (dest->chr + length > area_limit(dest)) return false;
  std::memmove(dest->chr, src->chr, length);
  dest->len = length;
  area_top_set(dest);
  return true;
}

static void relocate(vxs *dest, vxs *src, uint32 length) {
  vxs_list &l = list_of(dest);
  l.entry[dest->heap_slot] = VXS_RELEASED;
  if (dest->cmem_resident) {
    if (static_cast<int64>(vxs_cmem_sp) + length > cmem_sp) vxs_cmem_compact(length);
    dest->chr = dblock + vxs_cmem_sp;
    vxs_cmem_sp += static_cast<int32>(length);
  } else {
    vxs_heap &h = vxs_main_heap;
    if (h.top + length > h.size) vxs_main_heap_compact(length);
    dest->chr = h.base + h.top;
    h.top += length;
  }
  vxs_list_add(l, dest);
  std::memmove(dest->chr, src->chr, length);
  dest->len = length;
}

// An assignment whose value raised an error leaves its target as it was: the
// value is whatever the failing function gave back (its left side, an empty
// string) and no more than that.
static vxs *keep_target(vxs *dest, vxs *src) {
  if (vxs_shared_tmp && (src == vxs_shared_tmp || dest == vxs_shared_owner || dest == vxs_shared_tmp)) vxs_unshare();
  if (src->tmp) vxs_free(src);
  return dest;
}

vxs *vxs_set(vxs *dest, vxs *src) {
  if (dest == vxs_append_owner) vxs_append_close();
  if (dest == src) {
    vxs_cmem_record_update(dest);
    return dest;
  }
  if (new_error) return keep_target(dest, src);
  if (vxs_shared_tmp) {
    if (src == vxs_shared_tmp && dest == vxs_shared_owner) {
      vxs_shared_tmp = vxs_shared_owner = nullptr;  // a$ = a$ + x: adopt, no copy
      src->readonly = 0;
    } else if (dest == vxs_shared_owner || dest == vxs_shared_tmp) {
      vxs_unshare();
    }
  }
  if (dest->fixed) {
    uint32 n = src->len < dest->len ? src->len : dest->len;
    std::memmove(dest->chr, src->chr, n);
    std::memset(dest->chr + n, ' ', dest->len - n);
  } else if (src->tmp && !src->fixed && !src->readonly && src->cmem_resident == dest->cmem_resident) {
    take_over(dest, src);
    vxs_cmem_record_update(dest);
    return dest;
  } else if (src->len <= dest->len) {
    std::memmove(dest->chr, src->chr, src->len);
    dest->len = src->len;
  } else if (!grow_in_place(dest, src, src->len)) {
    relocate(dest, src, src->len);
  }
  if (src->tmp) vxs_free(src);
  vxs_cmem_record_update(dest);
  return dest;
}

// True when nothing lives in the main heap after a but, perhaps, the temporary b.
static bool ends_main_heap(vxs *a, vxs *b) {
  vxs_list &l = vxs_main_list;
  uint32 last = a->heap_slot + 9;  // look a few entries ahead only
  for (uint32 i = a->heap_slot + 1; i < l.next; i++) {
    vxs *e = l.entry[i];
    if (i == last) return false;
    if (e == VXS_RELEASED) continue;
    if (e != b || !vxs_reusable(b)) return false;
  }
  return true;
}

// Appends b in place when a ends the heap and the bytes after it are free: a string
// variable gets a shared extension, a temporary simply grows.
static vxs *append_in_place(vxs *a, vxs *b) {
  if (a->cmem_resident || a->fixed || a->field_link) return nullptr;
  bool variable = !a->tmp && !a->readonly;
  if (variable ? vxs_shared_tmp != nullptr : !(a == vxs_shared_tmp || vxs_reusable(a))) return nullptr;
  vxs_heap &h = vxs_main_heap;
  if (a->chr + a->len + b->len > h.base + h.size || !ends_main_heap(a, b)) return nullptr;
  uint32 blen = b->len;
  std::memmove(a->chr + a->len, b->chr, blen);
  vxs *r = a;
  if (variable) {
    r = vxs_extend_shared(a, blen);
  } else {
    a->len += blen;
    uint64 end = static_cast<uint64>(a->chr + a->len - h.base);
    if (end > h.top) h.top = end;
  }
  if (b->tmp && b != a) vxs_free(b);
  return r;
}

vxs *vxs_add(vxs *a, vxs *b) {
  if (!b->len) return a;
  if (!a->len) return b;
  if (static_cast<uint64>(a->len) + b->len > vxs_max_length) {
    error(14);  // out of string space: LEN could not describe the result
    if (b->tmp && b != a) vxs_free(b);
    return a;
  }
  if (vxs *r = append_in_place(a, b)) return r;
  uint32 alen = a->len, blen = b->len;
  if (!vxs_main_heap_room(static_cast<uint64>(alen) + blen + 32)) {  // error 14, as past LEN's reach
    if (b->tmp && b != a) vxs_free(b);
    return a;
  }
  vxs *t = vxs_new(alen + blen, 1);  // may move a's and b's bytes; read chr after
  std::memcpy(t->chr, a->chr, alen);
  std::memcpy(t->chr + alen, b->chr, blen);
  if (a->tmp) vxs_free(a);
  if (b->tmp && b != a) vxs_free(b);
  return t;
}

// Where the bytes that a may grow into end: at the next string that lives after it
// in the main heap (the temporary b aside, which is consumed), or at the heap's end.
// a's list entry moves up over the released entries after it, which keeps the search
// short for the appends that follow.
static uint8 *room_end(vxs *a, vxs *b) {
  vxs_list &l = vxs_main_list;
  uint32 i = a->heap_slot + 1;
  while (i < l.next && l.entry[i] == VXS_RELEASED) i++;
  if (i > a->heap_slot + 1) {
    l.entry[a->heap_slot] = VXS_RELEASED;
    a->heap_slot = i - 1;
    l.entry[i - 1] = a;
  }
  if (i < l.next && l.entry[i] == b && vxs_reusable(b))
    for (i++; i < l.next && l.entry[i] == VXS_RELEASED;) i++;
  return i < l.next ? l.entry[i]->chr : vxs_main_heap.base + vxs_main_heap.size;
}

// Moves a to the heap's top with its value followed by b's, and half as much again
// (16 MB at most) free after it, so that the appends that follow need not move it.
// False (error 14) when the heap cannot grow for the value itself.
static bool move_with_room(vxs *a, vxs *b, uint32 total) {
  vxs_heap &h = vxs_main_heap;
  uint64 room = static_cast<uint64>(total) + std::min<uint32>(total / 2, 1 << 24) + 32;
  // Each may move a's and b's bytes.
  if (h.top + room > h.size && !vxs_main_heap_room(room, false)) {
    room = static_cast<uint64>(total) + 32;
    if (!vxs_main_heap_room(room)) return false;
  }
  uint8 *bytes = h.base + h.top;
  h.top += room;
  uint32 alen = a->len;
  std::memcpy(bytes, a->chr, alen);
  std::memcpy(bytes + alen, b->chr, b->len);
  vxs_main_list.entry[a->heap_slot] = VXS_RELEASED;
  vxs_list_add(vxs_main_list, a);
  a->chr = bytes;
  a->len = total;
  return true;
}

// When a ends the main heap, the free bytes after it up to the top become the append
// window, so that the bytes appended next take vxs_append's short way.
static void open_append_window(vxs *a) {
  vxs_heap &h = vxs_main_heap;
  if (a->heap_slot + 1 != vxs_main_list.next || vxs_main_list.entry[a->heap_slot] != a) return;
  uint64 at = static_cast<uint64>(a->chr - h.base);
  vxs_append_owner = a;
  vxs_append_end = h.base + std::min<uint64>(h.top, at + vxs_max_length);
}

vxs *vxs_append_other(vxs *a, vxs *b) {
  if (a == vxs_append_owner) vxs_append_close();
  if (new_error) return keep_target(a, b);
  uint64 total = static_cast<uint64>(a->len) + b->len;
  bool plain = !a->tmp && !a->readonly && !a->fixed && !a->cmem_resident && !a->field_link && !vxs_shared_tmp;
  if (!plain || !a->len || !b->len || total > vxs_max_length) return vxs_set(a, vxs_add(a, b));
  if (a->chr + total <= room_end(a, b)) {
    if (b->len == 1) a->chr[a->len] = b->chr[0];
    else std::memmove(a->chr + a->len, b->chr, b->len);
    a->len = static_cast<uint32>(total);
    // Past the top, a ends the heap: room is kept after it as move_with_room keeps
    // it, so that the bytes appended next take vxs_append's short way.
    vxs_heap &h = vxs_main_heap;
    uint64 end = static_cast<uint64>(a->chr + a->len - h.base);
    if (end > h.top) h.top = std::min<uint64>(end + std::min<uint32>(a->len / 2, 1 << 24) + 32, h.size);
  } else {
    move_with_room(a, b, static_cast<uint32>(total));  // a is kept as it was when it fails
  }
  if (b->tmp && b != a) vxs_free(b);
  open_append_window(a);
  return a;
}

vxs *vxs_append_chr_other(vxs *a, int32 code) {
  uint32 mark = vxs_tmp_list_nexti;
  vxs_append(a, func_chr(code));
  return vxs_cleanup(mark, 0), a;
}
