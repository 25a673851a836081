// The emulated x86 machine behind CALL ABSOLUTE, CALL INTERRUPT and INTERRUPTX: a
// register file, a small real-mode interpreter over cmem and the mouse interrupt.
// Program thread.
#pragma once
#include "runtime/base/types.h"

struct byte_element_struct;

struct x86_register_file {
  uint32 eax, ebx, ecx, edx, esi, edi, ebp, esp;
  uint16 cs, ss, ds, es, fs, gs;
  uint16 ip;
};
extern x86_register_file x86_registers;

// By the instruction encoding's register numbers; segment numbers 6 and 7 name none.
extern uint8 *x86_reg8[8];
extern uint16 *x86_reg16[8];
extern uint32 *x86_reg32[8];
extern uint16 *x86_segment[8];

// Offsets in dblock of CALL ABSOLUTE's arguments, first argument first.
constexpr int32 call_absolute_capacity = 65536;
extern uint16 call_absolute_offsets[call_absolute_capacity];

// Start-up: the register file cleared and the register tables set up.
void x86_init();
void x86_tables();  // the tables alone, for use before start-up has run

// The offset of an argument whose bytes lie outside the data segment (an array
// element): they are copied into the data segment and back when the call returns.
uint16 call_absolute_hold(byte_element_struct *e);
// Runs the routine at the offset in the DEF SEG segment with n arguments pushed.
void call_absolute(int32 count, uint16 offset);
// Runs from CS:IP until a far return. An instruction it does not know shows the
// "X86 Error" box and ends the process with code 86.
void x86_run();

void call_interrupt(int32 number, byte_element_struct *in, byte_element_struct *out);
void call_interruptx(int32 number, byte_element_struct *in, byte_element_struct *out);
// Serves INT 33h (the mouse driver, functions 0 to 3) from the register file.
void int33_mouse(int32 number);
