// CLEAR, RUN and CHAIN: the entry points that generated code calls, and the
// per-program routines whose bodies the generated-program shell holds.
#pragma once
#include <iosfwd>  // std::string declared only (runtime/program.h)
#include "runtime/base/types.h"

struct vxs;
struct byte_element_struct;

// Defined by each program's generated-program shell.
void sub_clear(int32 value, int32 passed);     // CLEAR (RUN passes two nulls)
void chain_common_save(int32 file_number);     // COMMON records into the hand-over file
void chain_common_restore(int32 file_number);  // and back, at the start of the next program

void clear_tail();          // CLEAR after the variables: files, images, sound, GOSUB, ON ERROR
void sub_run_init();        // the state that RUN restores
void sub_run(vxs *name);    // RUN of another program
void sub_chain(vxs *name);  // CHAIN; returns only when the target could not be started
void read_chain_state();    // at every start of a main module

// The screen state in the open hand-over file; restore returns 0 after raising
// an error for a record that does not fit.
void chain_screen_save(int32 file_number);
int32 chain_screen_restore(int32 file_number);

// The last 32 characters of a chained program's command line: this tag and the
// hand-over file's name.
extern const char chain_tag[];

// Writing the hand-over file.
void chain_put_int32(int32 file_number, int32 value);
void chain_put_bytes(int32 file_number, const void *bytes, int64 count);

// Reading it back, for the runtime and the generated COMMON code. Each returns 1,
// or 0 after raising error 5 (a value that does not fit, or fewer bytes left in
// the file than it needs) or 257 (no memory).
int32 chain_get(int32 file_number, void *address, int64 bytes);
int32 chain_get_element(int32 file_number, byte_element_struct *element);
int32 chain_get_tag(int32 file_number, int32 *tag);                 // 0, 1 or 2
int32 chain_get_kind(int32 file_number, int32 *value, int32 kind);  // kind, or the next tag
// A size in bits: equal to expected; for expected -1 a string's whole bytes, for
// -2 any element size the file can hold.
int32 chain_check_size(int32 file_number, int64 stored, int64 expected);
// A dimension count: equal to expected, or for expected -1 one that the file can hold.
int32 chain_check_dims(int32 file_number, int32 stored, int32 expected);
// One dimension's bounds: multiplies *count by its element count; the elements of
// element_bytes each must fit in the file.
int32 chain_check_bounds(int32 file_number, int64 lower, int64 upper, int64 *count, int64 element_bytes);
// A COMMON array handed on unread: appends bytes to the buffer, or reads them.
int32 chain_append(uint8 **buffer, int64 *size, const void *bytes, int64 count);
int32 chain_pass(int32 file_number, uint8 **buffer, int64 *size, int64 count);
