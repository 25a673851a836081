// PRINT # to files: the text, the column it leaves, comma zones of 14 columns and
// the CR LF line end; at most three writes per call.
#include "runtime/io/file_print.h"
#include "runtime/io/connections.h"
#include "runtime/io/file_open.h"
#include "runtime/io/file_os.h"
#include "runtime/io/file_table.h"
#include "runtime/core/errors.h"

static const char print_spaces[33] = "                                ";

void file_print_bytes(int32 file_number, const uint8 *text, int64 length, int32 trailing_space, int32 comma_zone,
                      int32 newline) {
  if (new_error) return;
  if (file_number < 0) {
    connection_print(file_number, text, length, trailing_space, comma_zone, newline);
    return;
  }
  int32 index = file_index_or_error(file_number);
  if (index < 0) return;
  file_record &r = file_table[index];
  // A COM port is a stream of bytes in any mode.
  if (r.file_mode != OPEN_OUTPUT && !r.serial_port) {
    error(54);
    return;
  }
  if (!r.can_write) {
    error(75);
    return;
  }
  int32 code = file_write(index, -1, text, length);
  if (code) {
    error(file_error_standard(code));
    return;
  }
  for (int64 i = 0; i < length; i++) {
    if (text[i] == 13) r.print_column = 1;
    else if (text[i] != 10)
      r.print_column++;
  }
  int64 pad = 0;
  if (trailing_space) pad = 1;
  if (comma_zone) {
    pad = 1;
    int64 rest = (r.print_column + 1 - 1) % 14;
    if (rest) pad += 14 - rest;
  }
  if (pad) {
    code = file_write(index, -1, print_spaces, pad);
    if (code) {
      error(file_error_standard(code));
      return;
    }
    r.print_column += pad;
  }
  if (newline) {
    code = file_write(index, -1, "\r\n", 2);
    if (code) {
      error(file_error_standard(code));
      return;
    }
    r.print_column = 1;
  }
}
