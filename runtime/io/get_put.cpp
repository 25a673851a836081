// GET and PUT: raw bytes of a variable to and from RANDOM and BINARY files, and
// variable-length strings with their length prefix in RANDOM records.
#include "runtime/io/get_put.h"
#include "runtime/io/connections.h"
#include "runtime/io/file_open.h"
#include "runtime/io/file_os.h"
#include "runtime/io/file_table.h"
#include "runtime/io/io_strings.h"
#include "runtime/base/dos_memory.h"
#include "runtime/base/errors.h"
#include <cstdlib>

// Variables move as raw bytes described by an address and a length, a negative length being stored
// as 0. For files, transfer_check tests mode, access, size and position, the transfer follows, and
// next_record then skips what is left of a RANDOM record. The string forms sub_get2 and sub_put2
// add a length prefix in RANDOM files and otherwise use the plain path. Negative file numbers go
// to connections instead.
byte_element_struct *byte_element(uint64 address, int32 length, byte_element_struct *record) {
  record->address = address;
  record->length = length < 0 ? 0 : length;
  return record;
}

byte_element_struct *byte_element_alloc(uint64 address, int32 length) {
  return byte_element(address, length, (byte_element_struct *)mem_static_malloc(12));
}

// Checks a GET or PUT and finds where it starts. Returns the record index, or -1
// after raising the error. start is -1 for the current position.
static int32 transfer_check(int32 file_number, int64 position, int64 length, int32 passed, bool put, int64 *start) {
  int32 index = file_index_or_error(file_number);
  if (index < 0) return -1;
  file_record &r = file_table[index];
  if (r.file_mode != OPEN_RANDOM && r.file_mode != OPEN_BINARY) {
    error(54);
    return -1;
  }
  if (!(put ? r.can_write : r.can_read)) {
    error(75);
    return -1;
  }
  bool random = r.file_mode == OPEN_RANDOM;
  // Only RANDOM has this limit; a BINARY transfer may have any length.
  if (random && length > r.record_length) {
    error(59);
    return -1;
  }
  *start = -1;
  if (passed) {
    int64 unit = random ? r.record_length : 1;
    // Positions count from 1, in records or bytes. The division keeps the product below within 64
    // bits; position 3 with records of 128 bytes starts at byte 256.
    if (position < 1 || position - 1 > INT64_MAX / unit) {
      error(63);
      return -1;
    }
    *start = (position - 1) * unit;
  }
  return index;
}

// After a RANDOM transfer shorter than the record: on to the next record's start.
static void next_record(int32 index, int64 start, int64 moved) {
  file_record &r = file_table[index];
  if (r.file_mode != OPEN_RANDOM || moved >= r.record_length) return;
  // Without a given start, r.position has already advanced by moved. After 20 bytes of the
  // 128-byte record at 256 it is 276, and 276 + 128 - 20 gives 384, the next record.
  int64 target = start != -1 ? start + r.record_length : r.position + r.record_length - moved;
  if (file_seek(index, target)) error(54);
}

void sub_get(int32 file_number, int64 position, byte_element_struct *element, int32 passed) {
  if (new_error) return;
  if (file_number < 0) {
    connection_get(file_number, (uint8 *)(uptrszint)element->address, element->length);
    return;
  }
  int64 start;
  int32 index = transfer_check(file_number, position, element->length, passed, false, &start);
  if (index < 0) return;
  int32 code = file_read(index, start, (void *)(uptrszint)element->address, element->length);
  // Reaching the end of the file raises no error here, and the step to the next record is skipped.
  if (code == FILE_END) return;
  if (code) {
    error(file_error_standard(code));
    return;
  }
  next_record(index, start, element->length);
}

void sub_put(int32 file_number, int64 position, byte_element_struct *element, int32 passed) {
  if (new_error) return;
  if (file_number < 0) {
    connection_put(file_number, (const uint8 *)(uptrszint)element->address, element->length);
    return;
  }
  int64 start;
  int32 index = transfer_check(file_number, position, element->length, passed, true, &start);
  if (index < 0) return;
  int32 code = file_write(index, start, (const void *)(uptrszint)element->address, element->length);
  if (code) {
    error(file_error_standard(code));
    return;
  }
  next_record(index, start, element->length);
}

void sub_get2(int32 file_number, int64 position, vxs *destination, int32 passed) {
  if (new_error) return;
  if (file_number < 0 && !destination->fixed) {
    std::string bytes;
    if (connection_get_all(file_number, &bytes)) io_assign(destination, bytes);
    return;
  }
  file_record *rec = file_number >= 0 ? file_record_of(file_number) : nullptr;
  // Outside RANDOM there is no prefix: the string's present length decides how many bytes are
  // read, and they go straight into its storage.
  if (!rec || rec->file_mode != OPEN_RANDOM) {
    byte_element_struct e;
    sub_get(file_number, position, byte_element((uint64)(uptrszint)destination->chr, (int32)destination->len, &e),
            passed);
    return;
  }
  int64 start;
  // A length of 0 passes the record check, because the string's size is known only after the
  // prefix has been read.
  int32 index = transfer_check(file_number, position, 0, passed, false, &start);
  if (index < 0) return;
  file_record &r = file_table[index];
  if (r.record_length < 2) {
    error(59);
    return;
  }
  uint8 *scratch = (uint8 *)malloc((size_t)r.record_length);
  if (!scratch) {
    error(7);
    return;
  }
  int32 code = file_read(index, start, scratch, r.record_length);
  int64 got = (int64)file_read_count();
  // FILE_END is let through, since the last record of a file may be short; the count of bytes read
  // decides what happens next.
  if (code && code != FILE_END) {
    free(scratch);
    error(file_error_standard(code));
    return;
  }
  if (got < r.record_length) next_record(index, start, got);
  if (got == 0) {
    free(scratch);
    io_assign(destination, std::string());
    return;
  }
  // The prefix is two little-endian bytes, so 05 00 means 5 characters from offset 2. With the top
  // bit set it is eight bytes: 15 low bits, then 48 higher ones. 40 9C 01 00 00 00 00 00 gives
  // 7232 + 32768 = 40000.
  uint64 word = scratch[0] | (uint64)scratch[1] << 8, length = word, header = 2;
  bool bad = false;
  if (word & 0x8000) {
    header = 8;
    if (r.record_length < 8) {
      bad = true;
    } else {
      uint64 high = 0;
      for (int i = 0; i < 6; i++) high |= (uint64)scratch[2 + i] << (8 * i);
      length = (word & 0x7FFF) + (high << 15);
    }
  }
  // The subtraction cannot wrap: the record holds at least 2 bytes, and a long header in fewer
  // than 8 has already set bad.
  if (!bad && length <= (uint64)r.record_length - header && length <= 0xFFFFFFFFu) {
    io_assign(destination, std::string((const char *)scratch + header, (size_t)length));
  } else {
    // Back to the record's start.
    file_seek(index, start != -1 ? start : r.position - r.record_length);
    error(59);
  }
  free(scratch);
}

void sub_put2(int32 file_number, int64 position, byte_element_struct *element, int32 passed) {
  if (new_error) return;
  file_record *rec = file_number >= 0 ? file_record_of(file_number) : nullptr;
  if (!rec || rec->file_mode != OPEN_RANDOM) {
    sub_put(file_number, position, element, passed);
    return;
  }
  uint64 length = (uint64)element->length;
  // 32767 is the largest length that leaves bit 15 of the short prefix clear, and that bit marks
  // the long form.
  uint64 header = length <= 32767 ? 2 : 8;
  // Prefix and text together must fit the 32-bit length of a byte_element_struct.
  if (length + header > (uint64)INT32_MAX) {
    error(59);
    return;
  }
  uint8 *copy = (uint8 *)malloc((size_t)(length + header));
  if (!copy) {
    error(7);
    return;
  }
  if (header == 2) {
    copy[0] = (uint8)length;
    copy[1] = (uint8)(length >> 8);
  } else {
    copy[0] = (uint8)length;
    copy[1] = (uint8)(((length >> 8) & 0x7F) | 0x80);
    uint64 high = length >> 15;
    for (int i = 0; i < 6; i++) copy[2 + i] = (uint8)(high >> (8 * i));
  }
  memcpy(copy + header, (const void *)(uptrszint)element->address, (size_t)length);
  byte_element_struct e;
  // Prefix and text go out as one element, so the record check in sub_put counts both: a 128-byte
  // record takes at most 126 characters.
  sub_put(file_number, position, byte_element((uint64)(uptrszint)copy, (int32)(length + header), &e), passed);
  free(copy);
}
