// FIELD buffers: strings laid over slices of a RANDOM file's record buffer. A
// binding remembers the opening it was made for (open_serial), so a string bound
// to a file since closed or reopened is found stale and unbound when next used.
#include "runtime/io/get_put.h"
#include "runtime/io/file_open.h"
#include "runtime/io/file_os.h"
#include "runtime/io/file_table.h"
#include "runtime/io/io_strings.h"
#include "runtime/base/errors.h"
#include <cstdio>
#include <cstdlib>

// Maps strings onto a RANDOM file's record buffer and keeps both sides equal. A FIELD statement
// runs as one field_new followed by a field_add for each string; these static variables carry the
// file, the next free offset and the failure state between the calls. Data then moves both ways:
// field_update copies a changed string into the buffer, and field_refresh copies the buffer out to
// the bound strings. field_get and field_put move the buffer from and to the file.
static int32 field_file_number = 0;
static int64 field_next_offset = 0;
static int64 field_limit = 0;
// Starts as 1, so a field_add with no successful field_new before it does nothing.
static int32 field_failed = 1;

static file_record *random_record(int32 file_number) {
  file_record *r = file_record_of(file_number);
  return r && r->file_mode == OPEN_RANDOM ? r : nullptr;
}

// The offset goes back to 0 while earlier bindings stay in the list, so a second FIELD on the same
// file lays its strings over the same bytes.
void field_new(int32 file_number) {
  field_failed = 1;
  if (new_error) return;
  if (file_number < 0) {
    error(54);
    return;
  }
  file_record *r = file_record_of(file_number);
  if (!r) {
    error(52);
    return;
  }
  if (r->file_mode != OPEN_RANDOM) {
    error(54);
    return;
  }
  field_file_number = file_number;
  field_next_offset = 0;
  field_limit = r->record_length;
  field_failed = 0;
}

// The first failure sets field_failed and the rest of the statement is skipped, but strings bound
// before it stay bound. With a 128-byte record, widths 20 and 108 take offsets 0 and 20 and fill
// it exactly; one more byte raises error 50.
void field_add(vxs *s, int64 width) {
  if (field_failed) return;
  if (new_error) {
    field_failed = 1;
    return;
  }
  int32 e = 0;
  file_record *r = file_record_of(field_file_number);
  // The width is bounded first, so the sum in the next test cannot overflow.
  if (width < 0 || width > (int64)UINT32_MAX) e = 5;
  else if (field_next_offset + width > field_limit) e = 50;
  else if (!r) e = 52;
  else if (r->file_mode != OPEN_RANDOM) e = 54;
  if (e) {
    error(e);
    field_failed = 1;
    return;
  }
  vxs **list = (vxs **)realloc(r->field_list, sizeof(vxs *) * (r->field_list_count + 1));
  field_binding *b = (field_binding *)malloc(sizeof(field_binding));
  if (!list || !b) {
    // A successful realloc has already given up the old block, so the new pointer must be kept
    // even when the binding could not be allocated.
    if (list) r->field_list = list;
    free(b);
    error(7);
    field_failed = 1;
    return;
  }
  r->field_list = list;
  // The string may already sit in this same list. It is taken out only after the grown list is
  // stored, because field_free shifts entries and lowers the count that the append below uses.
  if (s->field_link) field_free(s);
  b->binding_file_number = field_file_number;
  b->binding_serial = r->open_serial;
  b->binding_width = width;
  b->binding_offset = field_next_offset;
  field_string_changed = field_update;
  field_string_freed = field_free;
  if (s == vxs_append_owner) vxs_append_close();
  s->field_link = b;
  r->field_list[r->field_list_count++] = s;
  field_refresh(field_file_number);
  field_next_offset += width;
}

static void field_exit(int code) {
  fprintf(stderr, "FIELD list damaged (%d)\n", code);
  exit(code);
}

// Callers must have checked that the file is open FOR RANDOM: a bad number, mode or list entry
// ends the whole program with the given code. Each string leaves with exactly its bound width,
// longer ones being cut.
void field_refresh(int32 file_number) {
  if (file_number < 0) field_exit(7701);
  file_record *r = file_record_of(file_number);
  if (!r) field_exit(7702);
  if (r->file_mode != OPEN_RANDOM) field_exit(7703);
  for (int32 i = 0; i < r->field_list_count; i++) {
    vxs *s = r->field_list[i];
    if (!s) field_exit(7704);
    field_binding *b = s->field_link;
    uint32 width = (uint32)b->binding_width;
    if (s->len < width) vxs_set(s, vxs_new(width, 1));
    if (s->len < width) return;  // an error is pending: the string kept its bytes
    s->len = width;
    if (width) memcpy(s->chr, r->record_buffer + b->binding_offset, width);
  }
}

static bool binding_current(const field_binding *b) {
  file_record *r = random_record(b->binding_file_number);
  return r && r->open_serial == b->binding_serial;
}

static void release(vxs *s) {
  free(s->field_link);
  s->field_link = nullptr;
}

void field_update(vxs *s) {
  field_binding *b = s->field_link;
  if (!b) return;
  if (!binding_current(b)) {
    release(s);
    return;
  }
  file_record *r = file_record_of(b->binding_file_number);
  uint8 *slice = r->record_buffer + b->binding_offset;
  // For a width of 5, "AB" is stored as AB and three spaces, and a 7-byte string loses its last
  // two bytes.
  uint64 n = s->len < (uint64)b->binding_width ? s->len : (uint64)b->binding_width;
  memcpy(slice, s->chr, (size_t)n);
  memset(slice + n, ' ', (size_t)(b->binding_width - (int64)n));
  // Refreshes the whole list, because other strings may overlap this slice and the string itself
  // must return to its bound width.
  field_refresh(b->binding_file_number);
}

void field_free(vxs *s) {
  field_binding *b = s->field_link;
  if (!b) return;
  // A stale binding is only released: the list now found under that number belongs to another
  // opening and must not be searched.
  if (binding_current(b)) {
    file_record *r = file_record_of(b->binding_file_number);
    for (int32 i = 0; i < r->field_list_count; i++) {
      if (r->field_list[i] != s) continue;
      // With 4 entries and a match at 1, the 2 entries behind it move down, keeping the list in
      // order without gaps.
      memmove(&r->field_list[i], &r->field_list[i + 1], sizeof(vxs *) * (r->field_list_count - i - 1));
      r->field_list_count--;
      break;
    }
  }
  release(s);
}

// Shared checks of GET and PUT. Returns the table index, or -1 with an error pending. *start
// becomes the byte offset of the record, or -1 for the current position when no record was given.
static int32 record_transfer_index(int32 file_number, int64 record, int32 passed, bool put, int64 *start) {
  if (new_error) return -1;
  if (file_number < 0) {
    error(54);
    return -1;
  }
  int32 index = file_index_or_error(file_number);
  if (index < 0) return -1;
  file_record &r = file_table[index];
  if (r.file_mode != OPEN_RANDOM) {
    error(54);
    return -1;
  }
  if (!(put ? r.can_write : r.can_read)) {
    error(75);
    return -1;
  }
  *start = -1;
  if (passed) {
    // Dividing keeps the product below within int64. Record 3 of length 128 starts at byte 256.
    if (record < 1 || record - 1 > INT64_MAX / r.record_length) {
      error(63);
      return -1;
    }
    *start = (record - 1) * r.record_length;
  }
  return index;
}

void field_get(int32 file_number, int64 record, int32 passed) {
  int64 start;
  int32 index = record_transfer_index(file_number, record, passed, false, &start);
  if (index < 0) return;
  file_record &r = file_table[index];
  int32 code = file_read(index, start, r.record_buffer, r.record_length);
  // Meeting the end of the file is no error; the strings are still refreshed from what the buffer
  // then holds.
  if (code && code != FILE_END) {
    error(file_error_standard(code));
    return;
  }
  field_refresh(file_number);
}

void field_put(int32 file_number, int64 record, int32 passed) {
  int64 start;
  int32 index = record_transfer_index(file_number, record, passed, true, &start);
  if (index < 0) return;
  file_record &r = file_table[index];
  // Writes the buffer as it stands without looking at the strings, so their changes must already
  // have gone through field_update.
  int32 code = file_write(index, start, r.record_buffer, r.record_length);
  if (code) error(file_error_standard(code));
}
