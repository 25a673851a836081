// Number text parsing for READ and INPUT #: a parser fills number_digits, a
// converter builds the value and checks its range on the digit text.
#pragma once
#include <iosfwd>  // std::string declared only (runtime/program.h)
#include "runtime/base/types.h"

struct vxs;

struct number_digits_record {
  uint16 digit_count;
  uint8 digits[256];
  int64 exponent;  // value is d1.d2d3... x 10^exponent
  uint8 negative;
  uint8 radix;  // 0 decimal, 1 &H, 2 &O
};

extern number_digits_record number_digits;
extern long double parsed_float;
extern int64 parsed_int64;
extern uint64 parsed_uint64;

// Byte source of the grammar: next byte, -1 at the end, -2 after a raised error.
typedef int32 (*number_char_source)(void *context);

// Parses one item. Returns 0 parsed, 1 too many digits, 2 no item, 3 syntax error
// (DATA only), -2 when the source failed. ended_by gets the character that ended
// the item (-1 for the end of the data). input_mode selects the INPUT # rules.
int32 number_grammar(number_char_source next, void *context, bool input_mode, int32 *ended_by);
int32 data_item_parse(const uint8 *data, ptrszint *offset, ptrszint size);

int32 number_digits_to_float();
int32 number_digits_to_int64();
int32 number_digits_to_uint64();
int32 number_digits_roundup();
// The target rule: fits the value to a type code; false on overflow.
bool number_fit_target(long double value, int32 type_code, bool radix_item, long double *result);
// The float conversion followed by the target rule; false on overflow.
bool number_digits_to_target(int32 type_code, long double *value);

void sub_read_string(uint8 *data, ptrszint *data_offset, ptrszint data_size, vxs *destination);
// READ into a string by bytes: the body of sub_read_string.
bool read_string_item(const uint8 *data, ptrszint *data_offset, ptrszint data_size, std::string *text);
long double func_read_float(uint8 *data, ptrszint *data_offset, ptrszint data_size, int32 type_code);
int64 func_read_int64(uint8 *data, ptrszint *data_offset, ptrszint data_size);
uint64 func_read_uint64(uint8 *data, ptrszint *data_offset, ptrszint data_size);
