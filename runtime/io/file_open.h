// OPEN, CLOSE and the file queries (FREEFILE, LOF, EOF, SEEK, LOC, LOCK, UNLOCK).
#pragma once
#include "runtime/base/types.h"

struct vxs;

// OPEN keyword numbers as the argument layout hands them over (0: not given).
enum { OPEN_RANDOM = 1, OPEN_BINARY = 2, OPEN_INPUT = 3, OPEN_OUTPUT = 4, OPEN_APPEND = 5 };

void sub_open(vxs *name, int32 mode, int32 access, int32 lock, int32 file_number, int64 record_length, int32 passed);
void sub_open_gwbasic(vxs *mode, int32 file_number, vxs *name, int64 record_length, int32 passed);
// OPEN by a name of bytes: the body of sub_open, for callers that hold no BASIC string.
void file_open_bytes(const uint8 *name, int64 name_length, int32 mode, int32 access, int32 lock, int32 file_number,
                     int64 record_length, int32 passed);
void file_open_gwbasic_bytes(const uint8 *mode, int64 mode_length, int32 file_number, const uint8 *name,
                             int64 name_length, int64 record_length, int32 passed);
void sub_close(int32 file_number, int32 passed);
int32 func_freefile();
int64 func_lof(int32 file_number);
int32 func_eof(int32 file_number);
void sub_seek(int32 file_number, int64 position);
int64 func_seek(int32 file_number);
int64 func_loc(int32 file_number);
void sub_lock(int32 file_number, int64 first, int64 last, int32 passed);
void sub_unlock(int32 file_number, int64 first, int64 last, int32 passed);
void file_number_write(int32 file_number, int32 position, const void *buffer, int32 count);
void file_number_read(int32 file_number, int32 position, void *buffer, int32 count);

// The record index of an open file number, or -1 after raising error 52.
int32 file_index_or_error(int32 file_number);
