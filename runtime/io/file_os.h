// The operating-system file layer: open, read, write, seek and lock on record
// indices. It raises no BASIC errors; failures come back as layer codes.
#pragma once
#include <iosfwd>  // std::string declared only (runtime/program.h)
#include "runtime/base/types.h"

// Open kinds.
enum { OPEN_EXISTING_ONLY = 0, OPEN_OR_CREATE = 1, OPEN_CREATE_EMPTY = 2, OPEN_READ_WRITE_FALLBACK = 3 };
// Access and deny bits.
enum { FILE_ACCESS_READ = 1, FILE_ACCESS_WRITE = 2 };

// Turns "\" into "/" in place (the runtime runs on Linux); returns the bytes.
char *fix_path_separators(char *text);
// A name for the operating system: the bytes copied, terminated, separators fixed.
std::string os_path(const uint8 *bytes, int64 length);
std::string os_path(const char *text);
// True, with error 64 "Bad file name" raised, when the name holds a NUL byte: the
// system would take only the text before it, so such a name names no file.
bool path_refused(const uint8 *bytes, int64 length);
bool path_refused(const std::string &name);
// A name that must already exist (an $INCLUDE, a file opened for reading, BLOAD,
// the program of CHAIN or RUN, an image, font or sound): the path as written when
// it exists, else the one entry of its folder that its last part names when ASCII
// case is ignored; as written when none or several entries match. Takes an
// operating-system path (separators fixed).
std::string case_blind_name(const std::string &path);

// Opens a disk file (or recognises a COM name) and returns a record index or a code.
int32 file_open_os(const char *name, int32 access, int32 deny, int32 kind);
void file_os_close(int32 index);
// True while another opener has the named file open through this layer.
bool file_os_in_use(const char *path);
int32 file_seek(int32 index, int64 position);
int64 file_position(int32 index);
int64 file_size(int32 index);
int32 file_write(int32 index, int64 position, const void *bytes, int64 count);
int32 file_read(int32 index, int64 position, void *buffer, int64 count);
uint64 file_read_count();
// One byte at the current position, as file_read of one byte answers; records
// open FOR INPUT take it from a read-ahead buffer.
int32 file_read_byte(int32 index, uint8 *byte);
// The file behind the descriptor is written outside the file table (BSAVE): no
// read-ahead keeps its old bytes.
void file_os_changed(int fd);
int32 file_at_end(int32 index);
int32 file_past_end(int32 index);
// Writes what the record's write-behind holds; the code of a write that failed
// since the last report (CLOSE reports it).
int32 file_os_flush(int32 index);
// Writes every write-behind: before another program runs, a fatal exit, or
// anything that meets files outside the record layer.
void files_flush_all();
int32 file_lock_range(int32 index, int64 first, int64 last);
int32 file_unlock_range(int32 index, int64 first, int64 last);
