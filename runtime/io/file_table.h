// The file table: one record per open file or COM port, the operating-system
// handles beside it, and the map from BASIC file numbers to records.
#pragma once
#include "runtime/base/types.h"

struct vxs;

struct file_record {
  uint64 open_serial;  // number of this opening; FIELD bindings compare it
  uint8 file_in_use;   // 1 once an open has succeeded
  uint8 can_read;
  uint8 can_write;
  uint8 deny_read;      // other openers may not read
  uint8 deny_write;     // other openers may not write
  int64 position;       // current byte position, 0-based
  uint8 read_past_end;  // last read came short, or INPUT met Ctrl-Z
  int32 file_number;    // bound BASIC number, 0 none
  uint8 file_mode;      // 1 RANDOM, 2 BINARY, 3 INPUT, 4 OUTPUT (and APPEND)
  int64 record_length;
  uint8 *record_buffer;
  vxs **field_list;
  int32 field_list_count;
  int64 print_column;
  uint8 serial_port;  // 1..255 for a COM port, 0 for a disk file
  int32 serial_baud;
  uint8 serial_parity;
  uint8 serial_data_bits;
  uint8 serial_stop_bits;
  uint8 serial_asc;
  uint8 serial_lf;
  uint8 serial_rs;
  int32 serial_cd_ms;
  int32 serial_cs_ms;
  int32 serial_ds_ms;
  int32 serial_op_ms;
};

// Operating-system handle of a record: a file descriptor, -1 when none.
typedef int file_os_handle;

extern file_record *file_table;
extern int32 file_table_count;
extern file_os_handle *file_handles;
extern int32 *file_number_map;  // record index per number, -1 free
extern int32 file_number_top;   // highest number the map covers
extern uint64 file_serial_counter;

// File numbers that OPEN accepts run from 1 to this.
const int32 file_number_limit = 32767;

// Layer codes: 0 is success.
enum {
  FILE_SHORT_WRITE = -1,
  FILE_BAD_RECORD = -2,
  FILE_NO_ACCESS = -3,
  FILE_NEGATIVE = -4,
  FILE_NOT_FOUND = -5,
  FILE_PATH_NOT_FOUND = -6,
  FILE_DENIED = -7,
  FILE_DEVICE = -8,
  FILE_FAULT = -9,
  FILE_END = -10,
  FILE_BAD_COM_NAME = -11,
};

// Index of a zeroed record with a fresh serial; -1 when the table cannot grow.
int32 file_record_new();
bool file_record_valid(int32 index);
// The record of an open file number, or nullptr (numbers above the map's top are free).
file_record *file_record_of(int32 file_number);
int32 file_number_used(int32 file_number);
int32 file_number_lowest_free();
// Binds number and record; grows the map to cover the number. False when it cannot.
bool file_number_assign(int32 file_number, int32 index);
void file_number_release(int32 file_number);
int32 file_record_free(int32 index);
int32 file_record_close(int32 index);
// Returns a record that never opened to the free stack.
void file_record_discard(int32 index);

// Layer codes to BASIC errors.
int32 file_error_standard(int32 code);
int32 file_error_open(int32 code);
