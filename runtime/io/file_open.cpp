// OPEN and CLOSE, and the queries on an open file number. These check numbers and
// modes, call the file layer and turn its codes into BASIC errors.
#include "runtime/io/file_open.h"
#include "runtime/io/file_os.h"
#include "runtime/io/com_port.h"
#include "runtime/io/file_table.h"
#include "runtime/io/connections.h"
#include "runtime/base/errors.h"
#include <cstdlib>

// Opens and closes files by BASIC file number, and answers or changes their position, size and
// locks. Most calls turn the number into an index of file_table here, which raises error 52 for a
// number that is not open, then call the file layer and map its codes to error numbers.
// file_open_bytes fills in the record's mode, buffer and starting position, which the later calls
// rely on; the GW-BASIC form of OPEN ends there too. Statements do nothing while an error is
// pending.
int32 file_index_or_error(int32 file_number) {
  file_record *r = file_record_of(file_number);
  if (!r) {
    error(52);
    return -1;
  }
  return file_number_map[file_number];
}

// A file open FOR INPUT is at its end where its next byte is Ctrl-Z: reads the
// byte at the position, goes back there and sets the end flag by it.
static int32 input_end_probe(int32 index) {
  file_record &r = file_table[index];
  int64 at = r.position;
  uint8 next = 0;
  int32 code = file_read(index, -1, &next, 1);
  file_seek(index, at);
  // A failed read clears the flag as well, so callers that need to know of the failure must look
  // at the returned code.
  r.read_past_end = !code && next == 26;
  return code;
}

// A mode of 0 means RANDOM, and passed tells whether a record length was given. The number and
// length are checked before the file layer is called, so an OPEN refused for them neither creates
// nor empties a file. Once file_open_os has succeeded, each failing path must close the record
// again.
void file_open_bytes(const uint8 *name, int64 name_length, int32 mode, int32 access, int32 lock, int32 file_number,
                     int64 record_length, int32 passed) {
  if (new_error) return;
  if (mode == 0) mode = OPEN_RANDOM;
  // A given LEN below 1 is refused, -1 too: no record has that length.
  if (passed && record_length < 1) {
    error(5);
    return;
  }
  // -2 marks a number that cannot be used at all, 1 one that is already open.
  int32 used = file_number_used(file_number);
  if (used == -2 || file_number > file_number_limit) {
    error(52);
    return;
  }
  if (used == 1) {
    error(55);
    return;
  }
  // These are the values for RANDOM and BINARY; the other modes replace both.
  int32 want = FILE_ACCESS_READ | FILE_ACCESS_WRITE, kind = OPEN_READ_WRITE_FALLBACK;
  if (mode == OPEN_INPUT) want = FILE_ACCESS_READ, kind = OPEN_EXISTING_ONLY;
  if (mode == OPEN_OUTPUT) want = FILE_ACCESS_WRITE, kind = OPEN_CREATE_EMPTY;
  if (mode == OPEN_APPEND) want = FILE_ACCESS_WRITE, kind = OPEN_OR_CREATE;
  // ACCESS replaces the access of the mode, but the kind changes only for RANDOM and BINARY. INPUT
  // still demands an existing file and OUTPUT still starts an empty one.
  if (access) {
    want = access == 1 ? FILE_ACCESS_READ | FILE_ACCESS_WRITE : (access == 2 ? FILE_ACCESS_READ : FILE_ACCESS_WRITE);
    if (kind == OPEN_READ_WRITE_FALLBACK) kind = OPEN_OR_CREATE;
  }
  int32 deny = 0;
  if (lock == 2) deny = FILE_ACCESS_READ | FILE_ACCESS_WRITE;
  if (lock == 3) deny = FILE_ACCESS_READ;
  if (lock == 4) deny = FILE_ACCESS_WRITE;

  if (path_refused(name, name_length)) return;
  std::string path = os_path(name, name_length);
  // OUTPUT and APPEND name the file they make; the others read a file that may exist.
  if (mode != OPEN_OUTPUT && mode != OPEN_APPEND) path = case_blind_name(path);
  int32 index = file_open_os(path.c_str(), want, deny, kind);
  if (index < 0) {
    error(file_error_open(index));
    return;
  }
  if (!file_number_assign(file_number, index)) {
    file_record_close(index);
    error(7);
    return;
  }
  file_record &r = file_table[index];
  // APPEND is kept as OUTPUT, so later mode tests see no difference; only the starting position
  // set below sets it apart.
  r.file_mode = (uint8)(mode == OPEN_APPEND ? (int32)OPEN_OUTPUT : mode);
  r.print_column = 1;
  if (mode == OPEN_RANDOM) {
    r.record_length = passed ? record_length : 128;
    // No variable is longer than 2 GB, so no record needs to be.
    if (r.record_length <= INT32_MAX) r.record_buffer = (uint8 *)calloc((size_t)r.record_length, 1);
    if (!r.record_buffer) {
      file_record_close(index);
      error(7);
      return;
    }
  }
  if (mode == OPEN_APPEND) {
    int64 size = file_size(index);
    // A size of 0 needs no move, and a negative one is an error code, not a position.
    if (size > 0) file_seek(index, size);
  }
  // An empty file is not probed: its read would return the end code, and the OPEN would fail with
  // error 75.
  if (mode == OPEN_INPUT && file_size(index) != 0) {
    // A file that begins with Ctrl-Z is at its end at once.
    int32 code = input_end_probe(index);
    if (code) {
      file_record_close(index);
      error(code == FILE_DENIED ? 70 : 75);
      return;
    }
  }
}

void file_open_gwbasic_bytes(const uint8 *mode, int64 mode_length, int32 file_number, const uint8 *name,
                             int64 name_length, int64 record_length, int32 passed) {
  if (new_error) return;
  int32 m = 0;
  if (mode_length > 0) {
    // Only the first letter counts, and clearing bit 0x20 makes lower case equal upper case: 'r'
    // (0x72) becomes 'R' (0x52).
    switch (mode[0] & ~0x20) {
      case 'R': m = OPEN_RANDOM; break;
      case 'B': m = OPEN_BINARY; break;
      case 'I': m = OPEN_INPUT; break;
      case 'O': m = OPEN_OUTPUT; break;
      case 'A': m = OPEN_APPEND; break;
    }
  }
  if (!m) {
    error(54);
    return;
  }
  file_open_bytes(name, name_length, m, 0, 0, file_number, passed ? record_length : 0, passed ? 1 : 0);
}

// Closes the record; a write still held that fails is reported once the file is closed.
static int32 close_reporting(int32 index, int32 failed) {
  // The flush comes first because its code is the one reported; the record is closed whether or
  // not it failed.
  int32 code = file_os_flush(index);
  file_record_close(index);
  // An earlier failure wins, so closing many files reports the first one.
  return failed ? failed : code;
}

// Without a number, connections and files are all closed, and the loop goes on past a failure so
// that one bad file does not keep the others open. The error is raised only at the end. A positive
// number that is not open is ignored silently.
void sub_close(int32 file_number, int32 passed) {
  if (new_error) return;
  int32 failed = 0;
  if (passed) {
    if (file_number < 0) {
      connection_close(file_number);
      return;
    }
    if (file_number_used(file_number) == 1) failed = close_reporting(file_number_map[file_number], 0);
  } else {
    connection_close_all();
    for (int32 n = 1; n <= file_number_top; n++)
      if (file_number_map[n] != -1) failed = close_reporting(file_number_map[n], failed);
  }
  if (failed) error(file_error_standard(failed));
}

int32 func_freefile() { return file_number_lowest_free(); }

int64 func_lof(int32 file_number) {
  int32 index = file_index_or_error(file_number);
  if (index < 0) return 0;
  int64 size = file_size(index);
  if (size < 0) {
    // A negative size is a code of the file layer and must not reach the program as a length.
    error(size == FILE_BAD_RECORD ? 258 : (size == FILE_NO_ACCESS ? 54 : 75));
    return 0;
  }
  return size;
}

// Returns -1 for true and 0 for false, as BASIC does. An INPUT file is also at its end when
// file_at_end says so; other modes depend on file_past_end alone. A connection state other than 0
// or 1 raises error 52.
int32 func_eof(int32 file_number) {
  if (file_number < 0) {
    int32 state = connection_eof(file_number);
    if (state == 1) return -1;
    if (state == 0) return 0;
    error(52);
    return 0;
  }
  int32 index = file_index_or_error(file_number);
  if (index < 0) return 0;
  if (file_table[index].file_mode == OPEN_INPUT && file_at_end(index) == 1) return -1;
  return file_past_end(index) == 1 ? -1 : 0;
}

// Positions count from 1, in records for RANDOM and in bytes otherwise. With 128-byte records,
// position 3 goes to byte 256.
void sub_seek(int32 file_number, int64 position) {
  if (new_error) return;
  int32 index = file_index_or_error(file_number);
  if (index < 0) return;
  if (position < 1) {
    error(63);
    return;
  }
  file_record &r = file_table[index];
  int64 byte = position - 1;
  if (r.file_mode == OPEN_RANDOM) {
    // Checked by division, since the product itself could overflow.
    if (byte > INT64_MAX / r.record_length) {
      error(63);
      return;
    }
    byte *= r.record_length;
  }
  int32 code = file_seek(index, byte);
  if (code) {
    error(code == FILE_NEGATIVE ? 5 : code == FILE_NO_ACCESS ? 54 : code == FILE_BAD_RECORD ? 258 : 75);
    return;
  }
  // EOF of an INPUT file answers for the new position, not for what the reads
  // before the SEEK met at the old one.
  if (r.file_mode == OPEN_INPUT && r.can_read && !r.serial_port) {
    r.read_past_end = 0;
    // At or beyond the end there is no byte to probe, so the flag stays 0. A failed probe raises
    // no error here, as the SEEK itself has succeeded.
    if (byte < file_size(index)) input_end_probe(index);
  }
}

int64 func_seek(int32 file_number) {
  int32 index = file_index_or_error(file_number);
  if (index < 0) return 0;
  file_record &r = file_table[index];
  // After record 1 of 128 bytes the position is 128, which gives 2, the record that comes next.
  if (r.file_mode == OPEN_RANDOM) return r.position / r.record_length + 1;
  return r.position + 1;
}

// A COM port answers with com_waiting whatever its mode. INPUT and OUTPUT files count blocks of
// 128 bytes: position 128 is still block 1, position 129 is block 2.
int64 func_loc(int32 file_number) {
  int32 index = file_index_or_error(file_number);
  if (index < 0) return 0;
  file_record &r = file_table[index];
  if (r.serial_port) return com_waiting(index);
  if (r.file_mode == OPEN_RANDOM) return r.position / r.record_length + 1;
  if (r.file_mode == OPEN_BINARY) return r.position;
  if (r.position == 0) return 1;
  return (r.position - 1) / 128 + 1;
}

// Record numbers to a byte range (both ends included), then the layer call.
static void lock_statement(int32 file_number, int64 first, int64 last, int32 passed, bool unlock) {
  if (new_error) return;
  int32 index = file_index_or_error(file_number);
  if (index < 0) return;
  file_record &r = file_table[index];
  // Sequential files drop the range, so both ends go to the layer as -1.
  if (r.file_mode != OPEN_RANDOM && r.file_mode != OPEN_BINARY) passed = 0;
  int64 length = r.file_mode == OPEN_RANDOM ? r.record_length : 1;
  int64 first_byte = -1, last_byte = -1;
  if (passed & 1) {
    if (first < 1 || first - 1 > INT64_MAX / length) {
      error(5);
      return;
    }
    first_byte = (first - 1) * length;
  }
  if (passed & 2) {
    // Stricter than the test of first, because last itself is multiplied, not last - 1.
    if (last < 1 || last > INT64_MAX / length) {
      error(5);
      return;
    }
    last_byte = last * length - 1;
  } else if (passed & 1) {
    last_byte = first_byte + length - 1;
  }
  int32 code = unlock ? file_unlock_range(index, first_byte, last_byte) : file_lock_range(index, first_byte, last_byte);
  if (code) error(code == FILE_BAD_RECORD ? 258 : code == FILE_NEGATIVE ? 5 : code == FILE_DENIED ? 70 : 75);
}

void sub_lock(int32 file_number, int64 first, int64 last, int32 passed) {
  lock_statement(file_number, first, last, passed, false);
}

void sub_unlock(int32 file_number, int64 first, int64 last, int32 passed) {
  lock_statement(file_number, first, last, passed, true);
}

// Checks only that the number is open and the access fits, not the mode, so raw transfers work on
// a file of any mode. Returns -1 with an error pending.
static int32 raw_transfer_index(int32 file_number, bool write) {
  if (new_error) return -1;
  int32 index = file_index_or_error(file_number);
  if (index < 0) return -1;
  if (!(write ? file_table[index].can_write : file_table[index].can_read)) {
    error(75);
    return -1;
  }
  return index;
}

void file_number_write(int32 file_number, int32 position, const void *buffer, int32 count) {
  int32 index = raw_transfer_index(file_number, true);
  if (index < 0) return;
  int32 code = file_write(index, position, buffer, count);
  if (code) error(file_error_standard(code));
}

// Reaching the end raises no error and the count read is not returned, so a caller cannot tell a
// short read from this call alone.
void file_number_read(int32 file_number, int32 position, void *buffer, int32 count) {
  int32 index = raw_transfer_index(file_number, false);
  if (index < 0) return;
  int32 code = file_read(index, position, buffer, count);
  if (code && code != FILE_END) error(file_error_standard(code));
}
