// The entry points that take or give BASIC strings, over the byte forms of the
// file statements.
#include "runtime/io/io_strings.h"
#include "runtime/io/file_open.h"
#include "runtime/io/file_print.h"
#include "runtime/io/number_parse.h"
#include "runtime/base/number_text.h"
#include "runtime/base/errors.h"
#include "runtime/input/keyboard.h"
#include "runtime/base/thread_flags.h"
#include "runtime/platform/platform.h"

// Converts between BASIC strings and the pointer-and-length arguments of the byte functions, which
// do the real file work. Names and modes are first taken into local std::string objects, which
// stay alive until the call returns. Input goes the other way: bytes are collected in a local
// string and then assigned to the destination or returned as a temporary. Printing passes the
// string's own bytes without that copy.
void sub_open(vxs *name, int32 mode, int32 access, int32 lock, int32 file_number, int64 record_length, int32 passed) {
  std::string n = io_take_bytes(name);
  file_open_bytes((const uint8 *)n.data(), (int64)n.size(), mode, access, lock, file_number, record_length, passed);
}

void sub_open_gwbasic(vxs *mode, int32 file_number, vxs *name, int64 record_length, int32 passed) {
  std::string m = io_take_bytes(mode), n = io_take_bytes(name);
  file_open_gwbasic_bytes((const uint8 *)m.data(), (int64)m.size(), file_number, (const uint8 *)n.data(),
                          (int64)n.size(), record_length, passed);
}

void sub_file_print(int32 file_number, vxs *text, int32 trailing_space, int32 comma_zone, int32 newline) {
  file_print_bytes(file_number, text->chr, text->len, trailing_space, comma_zone, newline);
  // The bytes are printed in place, so a temporary can be released only after the call.
  if (text->tmp) vxs_free(text);
}

void sub_file_print_text(int32 file_number, const char *text, int64 length, int32 trailing_space, int32 comma_zone,
                         int32 newline) {
  file_print_bytes(file_number, reinterpret_cast<const uint8 *>(text), length, trailing_space, comma_zone, newline);
}

void sub_file_print_integer(int32 file_number, int64 value, int32 trailing_space, int32 comma_zone, int32 newline) {
  char b[24];
  const char *p =
      integer_digits(b + sizeof b, value < 0 ? 0 - static_cast<uint64>(value) : static_cast<uint64>(value), value < 0);
  file_print_bytes(file_number, reinterpret_cast<const uint8 *>(p), b + sizeof b - p, trailing_space, comma_zone,
                   newline);
}

void sub_file_input_string(int32 file_number, vxs *destination) {
  std::string text;
  // When the read reports failure, the destination keeps its old value.
  if (file_input_string_bytes(file_number, &text)) io_assign(destination, text);
}

void sub_file_line_input_string(int32 file_number, vxs *destination) {
  std::string text;
  if (file_line_input_bytes(file_number, &text)) io_assign(destination, text);
}

void sub_read_string(uint8 *data, ptrszint *data_offset, ptrszint data_size, vxs *destination) {
  // With an error pending, neither the DATA position nor the destination changes.
  if (new_error) return;
  std::string text;
  read_string_item(data, data_offset, data_size, &text);
  io_assign(destination, text);
}

// INPUT$: from a file, or n key presses from the keyboard without echo.
vxs *func_input(int32 count, int32 file_number, int32 passed) {
  std::string text;
  // Early exits still return a temporary string, empty here, so the caller has a string to work
  // with.
  if (new_error) return io_temp_string(text);
  if (passed) {
    file_input_count_bytes(count, file_number, &text);
    return io_temp_string(text);
  }
  if (count < 0) {
    error(52);
    return io_temp_string(text);
  }
  key_wait_begin();
  // A stop request ends the wait early, with fewer characters than asked for; a count of 0 returns
  // at once.
  while ((int32)text.size() < count && !stop_program) {
    uint8 key[2];
    // Each key press counts as one character: only the first of the key's two bytes is kept.
    if (inkey_text(key)) text.push_back((char)key[0]);
    else runtime_sleep(1);
  }
  key_wait_end();
  return io_temp_string(text);
}
