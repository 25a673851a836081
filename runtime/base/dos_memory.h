// Emulated DOS memory (cmem, the data segment dblock, conventional blocks), the
// static-memory block of generated code, the GOSUB return stack and array bounds.
#pragma once
#include "runtime/base/types.h"

// The whole real-mode address space: byte i is linear address segment*16+offset.
constexpr int32 cmem_size = 1114099;
extern uint8 cmem[cmem_size];
extern uint8 *dblock;          // the data segment 0050h (cmem + 500h)
extern int32 cmem_sp;          // lowest offset in dblock used from the top
extern uint8 *nothingvalue;    // 8 zero bytes at dblock + 65528: unallocated arrays
extern uint8 *defseg_pointer;  // the DEF SEG segment's address in cmem
extern uint8 redim_preserve_cmem_buffer[65536];

// Conventional blocks: static arrays grow up, dynamic blocks grow down from A0000h.
extern uint8 *cmem_static_pointer;
extern uint8 *cmem_dynamic_base;

struct cmem_block_record {
  uint8 *block_start;
  uint8 *block_end;
  int32 block_size;
  int32 block_index;
  cmem_block_record *next_block;  // the next lower block
};
constexpr int32 cmem_block_capacity = 147136;
extern cmem_block_record cmem_block_table[cmem_block_capacity];
extern int32 cmem_block_count;
extern int32 cmem_free_indices[cmem_block_capacity];
extern int32 cmem_free_count;
extern cmem_block_record *cmem_block_list;  // the highest block

uint8 *cmem_dynamic_malloc(uint32 size);
void cmem_dynamic_free(uint8 *block);

// Static-memory block: a bump allocator released by resetting the pointer.
extern uint8 *mem_static;
extern uint8 *mem_static_limit;
extern uint8 *mem_static_pointer;
extern ptrszint mem_static_size;

uint8 *mem_static_malloc(uint32 size);
uint8 *mem_static_restore(uint8 *saved);

// DEF SEG, PEEK and POKE.
void sub_defseg(int32 segment, int32 passed);
int32 func_peek(int32 offset);
void sub_poke(int32 offset, int32 value);

// VARPTR and VARSEG of an address that may lie anywhere in cmem.
uint16 varptr_dblock_check(uint8 *address);
uint16 varseg_dblock_check(uint8 *address);

// GOSUB return stack. It holds at most return_points_limit entries (64 MB): a
// GOSUB past them is "Out of stack space", as a recursion past the stack is.
extern int32 *return_point;
extern int32 next_return_point;
extern int32 return_points;
constexpr int32 return_points_limit = 1 << 24;
void more_return_points();
// Always 0. Generated code that has a GOSUB return dispatcher tests it where a
// routine starts and jumps to the dispatcher when it is set: the C++ compiler
// cannot see that the jump is never taken, so the dispatcher is not reached only
// through GOSUB statements, and nested GOSUBs do not become nested loops that its
// optimiser's time grows with the square of.
extern int32 return_dispatch_entry;
// Pushes a GOSUB's return point; the stack grows once it is full.
inline void return_point_push(int32 point) {
  return_point[next_return_point++] = point;
  if (next_return_point >= return_points) more_return_points();
}

// The frames of the program's routines that are running, at most frame_depth_limit,
// so the memory a recursion holds for each level (locals in static memory, local
// arrays) is bounded with it: the thread's stack alone holds millions of small
// frames. A frame past the limit is "Out of stack space".
extern int32 frame_depth;
constexpr int32 frame_depth_limit = 100000;
[[noreturn]] void frame_depth_exceeded();
struct frame_depth_count {
  frame_depth_count() {
    if (++frame_depth > frame_depth_limit) frame_depth_exceeded();
  }
  ~frame_depth_count() { frame_depth--; }
};
// A routine whose frame holds nothing outside the thread's stack (no variable in
// the pool, no array, no string) is not counted: its depth is bounded by the stack
// it uses instead. The program thread sets frame_stack_floor frame_stack_room bytes
// below the top of its stack (0 while unset: no bound); a call that starts below it
// is "Out of stack space" as well.
extern uintptr_t frame_stack_floor;
constexpr uintptr_t frame_stack_room = uintptr_t(64) << 20;
[[noreturn]] void frame_stack_exceeded();
inline void frame_stack_check() {
#if defined(__x86_64__) && defined(__GNUC__)
  asm goto("cmpq %0,%%rsp\n\tjb %l1" : : "rm"(frame_stack_floor) : "cc" : below);
  return;
below:
  frame_stack_exceeded();
#else
  char here;
  if ((uintptr_t)&here < frame_stack_floor) frame_stack_exceeded();
#endif
}

// A routine's twin that takes its numbers by value (compiler/main/value_arguments.cpp)
// is told its depth, one more at each call from a twin: a call that the C++ compiler
// makes a jump or a loop (the last of a routine's path) leaves no frame on the stack,
// so that past frame_twin_depth_limit levels is "Out of stack space" too.
constexpr int32 frame_twin_depth_limit = 1000000;
inline void frame_twin_check(int32 depth) {
  if (__builtin_expect(depth > frame_twin_depth_limit, 0)) frame_stack_exceeded();
}

// Array subscripts and bounds; descriptors are ptrszint words (data, -, flags, -,
// then lower bound, count, multiplier, - per dimension, last dimension first).
ptrszint array_check(uptrszint index, uptrszint limit);
constexpr int32 ptrsz = sizeof(ptrszint);  // bytes of one descriptor word
int32 func_lbound(ptrszint *array, int32 dimension, int32 dimensions);
int32 func_ubound(ptrszint *array, int32 dimension, int32 dimensions);

// Clears cmem and places dblock and nothingvalue; makes the first static block.
// Safe to call more than once: only the first call does the work.
void dos_memory_init();
