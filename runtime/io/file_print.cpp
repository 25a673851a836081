// PRINT # to files: the text, the column it leaves, comma zones of 14 columns and
// the CR LF line end; one write per call for a short item, else at most three.
#include "runtime/io/file_print.h"
#include "runtime/io/connections.h"
#include "runtime/io/file_open.h"
#include "runtime/io/file_os.h"
#include "runtime/io/file_table.h"
#include "runtime/base/errors.h"
#include <cstring>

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
  // The column the text leaves, and the spaces that follow it (one, or to the
  // start of the next zone of 14 columns).
  int64 column = r.print_column;
  for (int64 i = 0; i < length; i++) {
    if (text[i] == 13) column = 1;
    else if (text[i] != 10) column++;
  }
  int64 pad = trailing_space || comma_zone ? 1 : 0;
  if (comma_zone && column % 14) pad += 14 - column % 14;
  // A short item goes out with its spaces and line end in one write.
  uint8 whole[128];
  if (length <= (int64)sizeof whole - 16) {
    std::memcpy(whole, text, (size_t)length);
    std::memset(whole + length, ' ', (size_t)pad);
    int64 n = length + pad;
    if (newline) whole[n++] = 13, whole[n++] = 10;
    int32 code = file_write(index, -1, whole, n);
    if (code) {
      error(file_error_standard(code));
      return;
    }
    r.print_column = newline ? 1 : column + pad;
    return;
  }
  int32 code = file_write(index, -1, text, length);
  if (code) {
    error(file_error_standard(code));
    return;
  }
  r.print_column = column;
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
