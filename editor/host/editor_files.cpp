// The editor's own files through the runtime's file layer, always as file
// number 150: a runtime error becomes EditorRuntimeError with its code.
#include "editor/editor.h"
#include "runtime/runtime.h"

namespace {

// Each operation makes its runtime call on the one fixed file number and then runs checked, which
// clears new_error before throwing, so a failure is reported once and cannot be blamed on the next
// call. Callers open the file first, work on it by line or by 1-based byte position, and close it
// before opening another.
void checked() {
  int32 err = new_error;
  if (!err) return;
  new_error = 0;
  editorerror(err);
}

}  // namespace

void editorfileopen(const std::string &name, int32 mode) {
  file_open_bytes((const uint8 *)name.data(), (int64)name.size(), mode, 0, 0, EDITORFILE, 0, 0);
  checked();
}

void editorfileclose() {
  sub_close(EDITORFILE, 1);
  checked();
}

int64 editorfilelength() {
  int64 n = func_lof(EDITORFILE);
  checked();
  return n;
}

bool editorfileeof() {
  int32 e = func_eof(EDITORFILE);
  checked();
  return e != 0;
}

std::string editorfilelineinput() {
  std::string t;
  file_line_input_bytes(EDITORFILE, &t);
  checked();
  return t;
}

void editorfileget(int64 position, void *buffer, int32 count) {
  // The runtime call takes a zero-based 32-bit offset, so position 1 becomes 0. editorerror
  // throws, so a bad position never reaches the cast.
  if (position < 1 || position > 0x7FFFFFFF) editorerror(63);
  file_number_read(EDITORFILE, (int32)(position - 1), buffer, count);
  checked();
}

void editorfileput(int64 position, const void *buffer, int32 count) {
  if (position < 1 || position > 0x7FFFFFFF) editorerror(63);
  file_number_write(EDITORFILE, (int32)(position - 1), buffer, count);
  checked();
}

int32 editorfilegetlong(int64 position) {
  uint8 b[4] = {};
  editorfileget(position, b, 4);
  // Lowest byte first: 01 02 00 00 gives 1 + 512 = 513.
  return (int32)((uint32)b[0] | (uint32)b[1] << 8 | (uint32)b[2] << 16 | (uint32)b[3] << 24);
}

void editorfileputlong(int64 position, int32 value) {
  uint8 b[4] = {(uint8)value, (uint8)(value >> 8), (uint8)(value >> 16), (uint8)(value >> 24)};
  editorfileput(position, b, 4);
}

void editorfilekill(const std::string &name) {
  file_kill_bytes(name);
  checked();
}
