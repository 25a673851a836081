// Emulated DOS memory: the flat real-mode image cmem with its data segment, the
// conventional-memory block allocator, DEF SEG/PEEK/POKE, the static-memory bump
// allocator of generated code, the GOSUB stack and the array bound checks.
#include "runtime/base/dos_memory.h"
#include "runtime/base/array_descriptor.h"
#include "runtime/base/errors.h"
#include "runtime/base/fatal.h"
#include <cstdlib>
#include <cstring>

alignas(16) uint8 cmem[cmem_size];  // dblock variables are read through typed pointers
uint8 *dblock = cmem + 0x500;
int32 cmem_sp = 65536;
uint8 *nothingvalue = cmem + 0x500 + 65528;
uint8 *defseg_pointer = cmem + 0x500;
uint8 redim_preserve_cmem_buffer[65536];

uint8 *cmem_static_pointer = cmem + 0x10500;
uint8 *cmem_dynamic_base = cmem + 0xA0000;
cmem_block_record cmem_block_table[cmem_block_capacity];
int32 cmem_block_count = 0;
int32 cmem_free_indices[cmem_block_capacity];
int32 cmem_free_count = 0;
cmem_block_record *cmem_block_list = nullptr;

uint8 *mem_static = nullptr;
uint8 *mem_static_limit = nullptr;
uint8 *mem_static_pointer = nullptr;
ptrszint mem_static_size = 1048576;

int32 *return_point = nullptr;
int32 next_return_point = 0;
int32 return_points = 16384;
int32 return_dispatch_entry = 0;
int32 frame_depth = 0;
uintptr_t frame_stack_floor = 0;

static uint8 *const video_a000 = cmem + 0xA0000;

void dos_memory_init() {
  static bool done = false;
  if (done) return;
  done = true;
  std::memset(cmem, 0, sizeof cmem);
  std::memset(redim_preserve_cmem_buffer, 0, sizeof redim_preserve_cmem_buffer);
  dblock = cmem + 1280;
  defseg_pointer = dblock;
  cmem_sp = 65536 - 8;
  nothingvalue = dblock + cmem_sp;
  mem_static = static_cast<uint8 *>(std::malloc(mem_static_size));
  if (!mem_static) runtime_fatal(504);
  mem_static_pointer = mem_static;
  mem_static_limit = mem_static + mem_static_size;
  return_point = static_cast<int32 *>(std::malloc(sizeof(int32) * return_points));
  if (!return_point) runtime_fatal(256);
}

// --- Static-memory block -------------------------------------------------------
// Older blocks stay allocated: generated code may still hold pointers into them.

// Each block starts on a 16-byte boundary (long double, pointers), also after the
// 12-byte byte_element records that generated code takes from the block unrounded.
uint8 *mem_static_malloc(uint32 wanted) {
  const uptrszint align = 16;
  uint64 size = (uint64(wanted) + (align - 1)) & ~uint64(align - 1);
  uint8 *p = mem_static_pointer + ((align - reinterpret_cast<uptrszint>(mem_static_pointer) % align) % align);
  if (reinterpret_cast<uptrszint>(p) + size < reinterpret_cast<uptrszint>(mem_static_limit)) {
    mem_static_pointer = p + size;
    return p;
  }
  ptrszint grown = static_cast<ptrszint>(size) + 2 * mem_static_size;
  uint8 *block = static_cast<uint8 *>(std::malloc(grown));
  if (!block) runtime_fatal(504);
  mem_static_size = grown;
  mem_static = block;
  mem_static_pointer = block + size;
  mem_static_limit = block + grown;
  return block;
}

uint8 *mem_static_restore(uint8 *saved) {
  if (saved >= mem_static && saved <= mem_static_limit) mem_static_pointer = saved;
  else mem_static_pointer = mem_static;
  return mem_static_pointer;
}

// --- Dynamic conventional blocks -----------------------------------------------
// A chain of live blocks in descending address order; first fit from the top down.

uint8 *cmem_dynamic_malloc(uint32 size) {
  if (size > 65536) runtime_fatal(505);
  if (size == 0) return nothingvalue;  // an empty block that nothing may write
  int32 rounded = static_cast<int32>((size + 15) & ~15u);
  uint8 *top = video_a000;
  cmem_block_record *prev = nullptr, *cur = cmem_block_list;
  while (cur) {
    if (top - cur->block_end >= rounded) break;
    top = cur->block_start;
    prev = cur;
    cur = cur->next_block;
  }
  if (!cur) {
    if (top - cmem_static_pointer < rounded) runtime_fatal(506);
  }
  int32 index;
  if (cmem_free_count > 0) {
    index = cmem_free_indices[--cmem_free_count];
  } else {
    index = cmem_block_count;
    if (index >= cmem_block_capacity) runtime_fatal(507);
    cmem_block_count++;
  }
  cmem_block_record *r = &cmem_block_table[index];
  r->block_start = top - rounded;
  r->block_end = top;
  r->block_size = rounded;
  r->block_index = index;
  r->next_block = cur;
  if (prev) prev->next_block = r;
  else cmem_block_list = r;
  if (!cur) cmem_dynamic_base = r->block_start;
  return r->block_start;
}

void cmem_dynamic_free(uint8 *block) {
  if (!cmem_block_list || !block || block == video_a000 || block == nothingvalue) return;
  cmem_block_record *prev = nullptr, *cur = cmem_block_list;
  while (cur && cur->block_start != block) {
    prev = cur;
    cur = cur->next_block;
  }
  if (!cur) return;
  if (prev) prev->next_block = cur->next_block;
  else cmem_block_list = cur->next_block;
  cur->next_block = nullptr;
  cmem_free_indices[cmem_free_count++] = cur->block_index;
}

// --- DEF SEG, PEEK, POKE -----------------------------------------------------------

void sub_defseg(int32 segment, int32 passed) {
  if (new_error) return;
  if (!passed) {
    defseg_pointer = dblock;
    return;
  }
  if (segment < -65536 || segment > 65535) {
    error(6);
    return;
  }
  defseg_pointer = cmem + (static_cast<uint32>(segment) & 0xFFFF) * 16;
}

int32 func_peek(int32 offset) {
  if (offset < -65536 || offset > 65535) {
    error(6);
    return 0;
  }
  return defseg_pointer[static_cast<uint32>(offset) & 0xFFFF];
}

void sub_poke(int32 offset, int32 value) {
  if (new_error) return;
  if (offset < -65536 || offset > 65535) {
    error(6);
    return;
  }
  defseg_pointer[static_cast<uint32>(offset) & 0xFFFF] = static_cast<uint8>(value);
}

// Inside the data segment: its offset and segment 0050h. Elsewhere in cmem: the
// linear address as paragraph and offset. Outside cmem there is nothing to reach.
uint16 varptr_dblock_check(uint8 *address) {
  if (address >= dblock && address < dblock + 65536) return static_cast<uint16>(address - dblock);
  if (address >= cmem && address < cmem + cmem_size) return static_cast<uint16>((address - cmem) & 15);
  return 0;
}

uint16 varseg_dblock_check(uint8 *address) {
  if (address >= dblock && address < dblock + 65536) return 80;
  if (address >= cmem && address < cmem + cmem_size) return static_cast<uint16>(((address - cmem) >> 4) & 0xFFFF);
  return 0;
}

// --- GOSUB stack and arrays ---------------------------------------------------------

void more_return_points() {
  if (return_points < 0 || return_points >= return_points_limit) runtime_fatal(256);
  int32 doubled = return_points * 2;
  int32 *grown = static_cast<int32 *>(std::realloc(return_point, sizeof(int32) * doubled));
  if (!grown) runtime_fatal(256);
  return_point = grown;
  return_points = doubled;
}

void frame_depth_exceeded() {
  frame_depth--;  // the frame that did not start
  runtime_fatal(256);
}

void frame_stack_exceeded() { runtime_fatal(256); }

ptrszint array_check(uptrszint index, uptrszint limit) {
  if (index < limit) return static_cast<ptrszint>(index);
  error(9);
  return 0;
}

static bool bound_group(ptrszint *array, int32 dimension, int32 dimensions, ptrszint **group) {
  namespace ad = arraydescriptor;
  if (dimension < 1 || dimension > dimensions || !(array[ad::FLAGS] & ad::ALLOCATED)) {
    error(9);
    return false;
  }
  *group = array + ad::groupword(ad::groupof(dimension, dimensions), 0);
  return true;
}

int32 func_lbound(ptrszint *array, int32 dimension, int32 dimensions) {
  ptrszint *g;
  if (!bound_group(array, dimension, dimensions, &g)) return 0;
  return static_cast<int32>(g[arraydescriptor::LBOUND]);
}

int32 func_ubound(ptrszint *array, int32 dimension, int32 dimensions) {
  ptrszint *g;
  if (!bound_group(array, dimension, dimensions, &g)) return 0;
  return static_cast<int32>(g[arraydescriptor::LBOUND] + g[arraydescriptor::COUNT] - 1);
}
