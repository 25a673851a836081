// INPUT #, LINE INPUT # and INPUT$ from files: one byte at a time, Ctrl-Z as the
// end of the data (not on a COM port), CR, LF, CR LF and LF CR as line ends.
#include "runtime/io/file_print.h"
#include "runtime/io/connections.h"
#include "runtime/io/file_open.h"
#include "runtime/io/file_os.h"
#include "runtime/io/file_table.h"
#include "runtime/io/number_parse.h"
#include "runtime/base/errors.h"
#include "runtime/base/string_store.h"
#include <string>

int32 file_input_char(int32 index) {
  uint8 c;
  int32 code = file_read_byte(index, &c);
  if (code == 0) {
    // On a COM port Ctrl-Z is a byte like any other: what follows it still comes.
    if (c != 26 || file_table[index].serial_port) return c;
    file_table[index].position--;  // Ctrl-Z stays, so it is met again
    file_table[index].read_past_end = 1;
    return -1;
  }
  if (code == FILE_END) return -1;
  error(file_error_standard(code));
  return -2;
}

static void unread(int32 index) { file_table[index].position--; }

void file_input_skip_line_end(int32 index, int32 first) {
  int32 c = file_input_char(index);
  if (c < 0) return;
  if ((first == 13 && c == 10) || (first == 10 && c == 13)) {
    // Look ahead, so EOF is true right after the last line end of the file.
    if (file_input_char(index) >= 0) unread(index);
    return;
  }
  unread(index);
}

void file_input_skip_separator(int32 index, int32 c) {
  for (;;) {
    if (c < 0 || c == ',') return;
    if (c == 13 || c == 10) {
      file_input_skip_line_end(index, c);
      return;
    }
    if (c == ' ') {
      c = file_input_char(index);
      if (c < 0) return;
      if (c == ' ' || c == ',' || c == 13 || c == 10) continue;
      unread(index);
      return;
    }
    c = file_input_char(index);
  }
}

// The record index of a file open FOR INPUT, or of a COM port in any mode, with
// read access; else -1 (error raised).
static int32 input_file_index(int32 file_number) {
  int32 index = file_index_or_error(file_number);
  if (index < 0) return -1;
  if (file_table[index].file_mode != OPEN_INPUT && !file_table[index].serial_port) {
    error(54);
    return -1;
  }
  if (!file_table[index].can_read) {
    error(75);
    return -1;
  }
  return index;
}

static int32 file_source(void *context) { return file_input_char(*(int32 *)context); }

int32 file_input_item_parse(int32 file_number) {
  if (file_number < 0) return connection_input_number(file_number);
  int32 index = input_file_index(file_number);
  if (index < 0) return 3;
  int32 ended_by;
  int32 result = number_grammar(file_source, &index, true, &ended_by);
  if (result == -2) return 3;
  file_input_skip_separator(index, ended_by);
  return result;
}

// Parses one number item; false after an error (raised) or a failed item.
static bool input_number(int32 file_number) {
  if (new_error) return false;
  int32 result = file_input_item_parse(file_number);
  if (result == 1) error(6);
  if (result == 2) error(62);
  return result == 0;
}

long double func_file_input_float(int32 file_number, int32 type_code) {
  if (!input_number(file_number)) return 0;
  long double value;
  if (!number_digits_to_target(type_code, &value)) {
    error(6);
    return 0;
  }
  return value;
}

int64 func_file_input_int64(int32 file_number) {
  if (!input_number(file_number)) return 0;
  if (!number_digits_to_int64()) {
    error(6);
    return 0;
  }
  return parsed_int64;
}

uint64 func_file_input_uint64(int32 file_number) {
  if (!input_number(file_number)) return 0;
  if (!number_digits_to_uint64()) {
    error(6);
    return 0;
  }
  return parsed_uint64;
}

bool file_input_string_bytes(int32 file_number, std::string *text) {
  text->clear();
  if (new_error) return false;
  if (file_number < 0) return connection_input_string(file_number, text);
  int32 index = input_file_index(file_number);
  if (index < 0) return false;
  int32 c = file_input_char(index);
  while (c == ' ' || c == 9) c = file_input_char(index);
  if (c == -1) {
    error(62);
    return true;
  }
  if (c == -2) return false;
  if (c == '"') {
    for (;;) {
      c = file_input_char(index);
      if (c == -2) return false;
      if (c == -1) return true;
      if (c == '"') break;
      text->push_back((char)c);
    }
    // Whatever follows the closing quote is dropped up to the separator.
    do c = file_input_char(index);
    while (c >= 0 && c != ',' && c != 13 && c != 10);
    if (c == -2) return false;
  } else {
    while (c >= 0 && c != ',' && c != 13 && c != 10) {
      text->push_back((char)c);
      c = file_input_char(index);
    }
    if (c == -2) return false;
    while (!text->empty() && (text->back() == ' ' || text->back() == 9)) text->pop_back();
  }
  if (c == 13 || c == 10) file_input_skip_line_end(index, c);
  return true;
}

bool file_line_input_bytes(int32 file_number, std::string *text) {
  text->clear();
  if (new_error) return false;
  if (file_number < 0) {
    error(52);
    return false;
  }
  int32 index = input_file_index(file_number);
  if (index < 0) return false;
  int32 c = file_input_char(index);
  if (c == -2) return false;
  if (c == -1) {
    error(62);
    return true;
  }
  while (c >= 0 && c != 13 && c != 10) {
    if (text->size() >= vxs_max_length) {  // longer than a string can be
      text->clear();
      error(14);
      return false;
    }
    text->push_back((char)c);
    c = file_input_char(index);
  }
  if (c == -2) return false;
  if (c >= 0) file_input_skip_line_end(index, c);
  return true;
}

// INPUT$ from a COM port open FOR BINARY or RANDOM: a port has no size, so the bytes that
// arrive within its time-out are taken a piece at a time.
static bool port_input_count(int32 index, int32 count, std::string *text) {
  int64 done = 0;
  while (done < count) {
    int64 piece = count - done < 65536 ? count - done : 65536;
    text->resize((size_t)(done + piece));
    int32 code = file_read(index, -1, &(*text)[(size_t)done], piece);
    done += (int64)file_read_count();
    text->resize((size_t)done);
    if (code == FILE_END) break;
    if (code) {
      text->clear();
      error(file_error_standard(code));
      return false;
    }
  }
  return true;
}

bool file_input_count_bytes(int32 count, int32 file_number, std::string *text) {
  text->clear();
  if (new_error) return false;
  if (file_number < 0) {
    error(52);
    return false;
  }
  int32 index = file_index_or_error(file_number);
  if (index < 0) return false;
  file_record &r = file_table[index];
  if ((r.file_mode == OPEN_RANDOM && !r.serial_port) || r.file_mode == OPEN_OUTPUT) {
    error(62);
    return false;
  }
  if (!r.can_read) {
    error(75);
    return false;
  }
  if (count < 0) {
    error(52);
    return false;
  }
  if (count == 0) return true;
  if ((r.file_mode == OPEN_BINARY || r.file_mode == OPEN_RANDOM) && r.serial_port)
    return port_input_count(index, count, text);
  // Never allocate more than the file can still fill.
  int64 size = file_size(index);
  int64 left = size > r.position ? size - r.position : 0;
  if (r.file_mode == OPEN_BINARY) {
    int64 want = count < left ? count : left;
    text->resize((size_t)want);
    int32 code = want ? file_read(index, -1, &(*text)[0], want) : 0;
    if (code && code != FILE_END) {
      text->clear();
      error(file_error_standard(code));
      return false;
    }
    text->resize(want ? (size_t)file_read_count() : 0);
    if (want < count) r.read_past_end = 1;
    return true;
  }
  text->reserve((size_t)(count < left ? count : left));
  for (int32 i = 0; i < count; i++) {
    int32 c = file_input_char(index);
    if (c < 0) {
      error(c == -1 ? 62 : 75);
      return true;
    }
    text->push_back((char)c);
  }
  return true;
}
