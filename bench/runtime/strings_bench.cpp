// String and number-text throughput: appends, MID$ and INSTR on long strings, STR$ and
// VAL of doubles, PRINT USING. Prints one line per figure.
#include <chrono>
#include <cstdio>
#include <cstring>
#include "runtime/base/base.h"

namespace {

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void report(const char *what, long count, double s) {
  // Seconds become nanoseconds per operation: 0.05 s for 1,000,000 operations print as 50.0, which
  // lets runs of different counts be compared.
  std::printf("%-44s %10ld ops %9.3f s %10.1f ns/op\n", what, count, s, s * 1e9 / count);
}

void append_chars(long n) {
  uint32 base = vxs_tmp_list_nexti;
  vxs *a = vxs_new(0, 0);
  auto t0 = std::chrono::steady_clock::now();
  for (long i = 0; i < n; i++) {
    vxs_set(a, vxs_add(a, vxs_new_txt("x")));
  }
  char what[64];
  std::snprintf(what, sizeof what, "a$ = a$ + \"x\" (%ld times)", n);
  report(what, n, seconds_since(t0));
  // Each round adds exactly one character, so the final length must equal n.
  if (a->len != n) std::printf("  wrong length %u\n", a->len);
  vxs_free(a);
  vxs_cleanup(base, 0);
}

void append_numbers(long n) {
  uint32 base = vxs_tmp_list_nexti;
  vxs *a = vxs_new(0, 0);
  auto t0 = std::chrono::steady_clock::now();
  for (long i = 0; i < n; i++) {
    // The cast selects the int32 form of vxs_str. The inner vxs_add makes a + number first, then
    // the comma is added, so each round has two appends and counts as one operation.
    vxs_set(a, vxs_add(vxs_add(a, vxs_str(static_cast<int32>(i))), vxs_new_txt(",")));
    vxs_cleanup(base, 0);
  }
  report("a$ = a$ + STR$(i) + \",\"", n, seconds_since(t0));
  vxs_free(a);
  vxs_cleanup(base, 0);
}

void mid_instr() {
  uint32 base = vxs_tmp_list_nexti;
  const uint32 size = 1 << 20;
  vxs *big = vxs_new(size, 0);
  // The filler runs from a to w and starts again, so neighbouring letters never form "needle". The
  // only match is the one copied to the end, and INSTR has to search the whole string.
  for (uint32 i = 0; i < size; i++) big->chr[i] = static_cast<uint8>('a' + i % 23);
  std::memcpy(big->chr + size - 6, "needle", 6);
  vxs *needle = vxs_new(6, 0);
  std::memcpy(needle->chr, "needle", 6);
  const long mids = 1000000;
  auto t0 = std::chrono::steady_clock::now();
  long sum = 0;
  for (long i = 0; i < mids; i++) {
    // Starts are 1-based and stop at size - 100, so even the last one, 1,048,476, has 100
    // characters after it and no result is cut short.
    vxs *m = func_mid(big, static_cast<int32>(i % (size - 100)) + 1, 100, 1);
    // The sum uses a character of every result, so the calls cannot be dropped as unused; the
    // check after the loops reads it.
    sum += m->chr[0];
    vxs_cleanup(base, 0);
  }
  report("MID$(1 MB string, i, 100)", mids, seconds_since(t0));
  const long finds = 1000;
  t0 = std::chrono::steady_clock::now();
  for (long i = 0; i < finds; i++) sum += func_instr(0, big, needle, 0);
  report("INSTR(1 MB string, needle at its end)", finds, seconds_since(t0));
  if (!sum) std::printf("  (no result)\n");
  vxs_free(big);
  vxs_free(needle);
  vxs_cleanup(base, 0);
}

void str_val(long n) {
  uint32 base = vxs_tmp_list_nexti;
  auto t0 = std::chrono::steady_clock::now();
  long total = 0;
  for (long i = 0; i < n; i++) {
    // The factor gives fractions of varying length, such as 0.00137 for i = 1 and 1.37 for i =
    // 1,000, instead of whole numbers that are quick to format.
    total += vxs_str(i * 1.37e-3)->len;
    vxs_cleanup(base, 0);
  }
  report("STR$(double)", n, seconds_since(t0));
  // The text is exactly 16 characters and is copied without a closing zero, so this length must
  // change with it. Its value is -12.345678901.
  vxs *text = vxs_new(16, 0);
  std::memcpy(text->chr, "-12345.678901E-3", 16);
  t0 = std::chrono::steady_clock::now();
  long double v = 0;
  for (long i = 0; i < n; i++) v += func_val(text);
  report("VAL(\"-12345.678901E-3\")", n, seconds_since(t0));
  if (!total || v == 0) std::printf("  (no result)\n");
  vxs_free(text);
  vxs_cleanup(base, 0);
}

void print_using_numbers(long n) {
  uint32 base = vxs_tmp_list_nexti;
  vxs *format = vxs_new(0, 0);
  vxs_set(format, vxs_new_txt("Total: ###,###.## and #.##^^^^"));
  vxs *out = vxs_new(0, 0);
  auto t0 = std::chrono::steady_clock::now();
  for (long i = 0; i < n; i++) {
    // Emptied each round, or out would grow and the time would include ever longer appends.
    vxs_set(out, nothingstring);
    // The first call starts at position 0 of the format and returns where it stopped. The second
    // goes on from p, so i = 4 puts 5 into the first field and 4/7 into the second, both in out.
    int32 p = print_using_double(format, i * 1.25, 0, out);
    print_using_single(format, static_cast<float>(i) / 7, p, out);
    vxs_cleanup(base, 0);
  }
  report("PRINT USING two numbers", n, seconds_since(t0));
  vxs_free(out);
  vxs_free(format);
}

}  // namespace

int main() {
  strings_init();
  append_chars(1000000);
  // Ten times the length of the run before: if each append copied the whole string, the time per
  // operation would rise about tenfold between the two lines.
  append_chars(10000000);
  append_numbers(1000000);
  mid_instr();
  str_val(1000000);
  print_using_numbers(200000);
  return 0;
}
