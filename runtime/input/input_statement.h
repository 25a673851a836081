// INPUT and LINE INPUT from the keyboard: the line is edited in place on the
// destination page and checked at every key, so text that does not fit the
// variables cannot be typed. Program thread.
#pragma once
#include <iosfwd>  // std::string declared only (runtime/program.h)
#include "runtime/base/types.h"

// Compiled code fills both tables from index 1 (a variable's type code and its
// address, or its string descriptor) and calls vxs_input with the count.
constexpr int32 input_max_variables = 256;
extern uint32 vxs_input_variabletypes[input_max_variables + 1];
extern void *vxs_input_variableoffsets[input_max_variables + 1];

// The type-code bits that INPUT reads; bits 0 to 8 hold the size in bits.
constexpr uint32 input_type_string = 0x40000000;
constexpr uint32 input_type_float = 0x20000000;
constexpr uint32 input_type_unsigned = 0x10000000;
constexpr uint32 input_type_bit_aligned = 0x01000000;
constexpr uint32 input_line_mode = 512;  // with the string bit in entry 1: LINE INPUT

void vxs_input(int32 n, int32 newline);
// RANDOMIZE [seed]: without a seed it prompts for one with INPUT.
void sub_randomize(double seed, int32 passed);

// 0 no prefixed number, 1 hexadecimal (&H), 2 octal (&O); the value is left in
// input_number_value.
int32 input_number_prefix(const std::string &s);
extern uint64 input_number_value;

// The check of the whole typed text; the field being typed is stored into its
// variable when it passes.
bool input_text_check(const std::string &text, int32 n, bool line_mode);
// Every variable cleared: strings empty, fixed-length strings spaces, numbers 0.
void input_clear_variables(int32 n);
