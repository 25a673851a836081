// File table: records handed out and reused through a free stack, and the map
// from BASIC file numbers to record indices. Program thread only.
#include "runtime/io/file_table.h"
#include "runtime/io/file_os.h"
#include <cstdlib>
#include <cstring>

// Open files live in a growing array of records, with a parallel array of descriptors, while a
// separate map turns a BASIC number into an index shared by both. Closing unbinds the number and
// pushes the index on a stack, from which the next opening takes it before the arrays are made
// longer. Growth may move the arrays, so an index stays good across file_record_new, but a pointer
// or reference into file_table does not.
file_record *file_table = nullptr;
int32 file_table_count = 0;
file_os_handle *file_handles = nullptr;
int32 *file_number_map = nullptr;
int32 file_number_top = 0;
uint64 file_serial_counter = 1;

static int32 *file_free_stack = nullptr;
static int32 file_free_count = 0;
static int32 file_free_capacity = 0;

int32 file_record_new() {
  int32 index;
  if (file_free_count) {
    index = file_free_stack[--file_free_count];
  } else {
    file_record *t = (file_record *)realloc(file_table, sizeof(file_record) * (file_table_count + 1));
    if (!t) return -1;
    file_table = t;
    // If this second growth fails, the longer file_table is kept and the count stays as it was, so
    // a later call just asks for the same size again.
    file_os_handle *h = (file_os_handle *)realloc(file_handles, sizeof(file_os_handle) * (file_table_count + 1));
    if (!h) return -1;
    file_handles = h;
    index = file_table_count++;
  }
  // A reused index still carries fields of its former opening. Zeroing also leaves file_in_use at
  // 0, so file_record_valid refuses the record until an open sets it.
  memset(&file_table[index], 0, sizeof(file_record));
  file_handles[index] = -1;
  file_table[index].open_serial = file_serial_counter++;
  return index;
}

bool file_record_valid(int32 index) { return index >= 0 && index < file_table_count && file_table[index].file_in_use; }

file_record *file_record_of(int32 file_number) {
  if (file_number < 1 || file_number > file_number_top) return nullptr;
  // A free number maps to -1, which file_record_valid refuses like any index out of range.
  int32 index = file_number_map[file_number];
  return file_record_valid(index) ? &file_table[index] : nullptr;
}

// A query never grows the map: numbers above its top are simply free.
int32 file_number_used(int32 file_number) {
  if (file_number < 1) return -2;
  if (file_number > file_number_top) return 0;
  return file_number_map[file_number] != -1 ? 1 : 0;
}

int32 file_number_lowest_free() {
  for (int32 n = 1; n <= file_number_top; n++)
    if (file_number_map[n] == -1) return n;
  return file_number_top + 1;
}

bool file_number_assign(int32 file_number, int32 index) {
  if (file_number < 1) return false;
  if (file_number > file_number_top) {
    // One slot more than the number, since slot 0 exists but is never bound. Growing from 3 to 6
    // marks 4, 5 and 6 free before 6 gets its index.
    int32 *m = (int32 *)realloc(file_number_map, sizeof(int32) * ((size_t)file_number + 1));
    if (!m) return false;
    file_number_map = m;
    for (int32 n = file_number_top + 1; n <= file_number; n++) m[n] = -1;
    m[0] = -1;
    file_number_top = file_number;
  }
  file_number_map[file_number] = index;
  file_table[index].file_number = file_number;
  return true;
}

void file_number_release(int32 file_number) {
  if (file_number >= 1 && file_number <= file_number_top) file_number_map[file_number] = -1;
}

static void free_stack_push(int32 index) {
  if (file_free_count == file_free_capacity) {
    int32 *s = (int32 *)realloc(file_free_stack, sizeof(int32) * (file_free_capacity + 1));
    if (!s) return;  // the record is lost to reuse, nothing worse
    file_free_stack = s;
    file_free_capacity++;
  }
  file_free_stack[file_free_count++] = index;
}

int32 file_record_free(int32 index) {
  // A second release of the same record stops here, so its index cannot enter the stack twice.
  if (!file_record_valid(index)) return -2;
  file_record &r = file_table[index];
  r.file_in_use = 0;
  if (r.file_number) {
    file_number_release(r.file_number);
    r.file_number = 0;
  }
  free_stack_push(index);
  return 0;
}

void file_record_discard(int32 index) {
  if (index < 0 || index >= file_table_count || file_table[index].file_in_use) return;
  free_stack_push(index);
}

int32 file_record_close(int32 index) {
  // Releasing first also checks the index; the buffers and the descriptor are touched only when
  // the record was in use.
  int32 code = file_record_free(index);
  if (code) return code;
  file_record &r = file_table[index];
  free(r.record_buffer);
  r.record_buffer = nullptr;
  free(r.field_list);
  r.field_list = nullptr;
  r.field_list_count = 0;
  file_os_close(index);
  return 0;
}

int32 file_error_standard(int32 code) {
  switch (code) {
    case FILE_BAD_RECORD: return 258;
    case FILE_NO_ACCESS: return 54;
    case FILE_NEGATIVE: return 5;
    case FILE_DENIED: return 70;
    default: return 75;
  }
}

int32 file_error_open(int32 code) {
  switch (code) {
    case FILE_PATH_NOT_FOUND: return 76;
    case FILE_DENIED: return 70;
    case FILE_DEVICE: return 68;
    case FILE_BAD_COM_NAME: return 64;
    // FILE_NOT_FOUND lands here too, as does any code without a case.
    default: return 53;
  }
}
