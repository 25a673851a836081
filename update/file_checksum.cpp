// The checksum of a file, read whole through the runtime's file layer under the
// fixed file number 123.
#include "update/update.h"
#include "runtime/base/base.h"
#include "runtime/io/io.h"

namespace {

constexpr int32 CHECKSUM_FILE = 123;

// Runs a runtime call; the number of the error it raised (then cleared), else 0.
template <class F> int32 checkedcall(F call) {
  if (new_error) return new_error;
  call();
  int32 n = new_error;
  new_error = 0;
  return n;
}

}  // namespace

int32 filechecksum(const std::string &name, int64 &sum) {
  sum = 0;
  std::string bytes;
  int32 n = checkedcall(
      [&] { file_open_bytes((const uint8 *)name.data(), (int64)name.size(), OPEN_BINARY, 2, 0, CHECKSUM_FILE, 0, 0); });
  if (n) return n;
  int64 size = 0;
  n = checkedcall([&] { size = func_lof(CHECKSUM_FILE); });
  if (!n && size > 0x7FFFFFFF) n = 7;  // the whole file must fit in one string
  if (!n && size > 0) {
    bytes.resize((size_t)size);
    n = checkedcall([&] { file_number_read(CHECKSUM_FILE, 0, &bytes[0], (int32)size); });
  }
  int32 closed = checkedcall([&] { sub_close(CHECKSUM_FILE, 1); });
  if (!n) n = closed;
  if (!n) sum = bytechecksum(bytes);
  return n;
}
