// Throughput of PRINT # and LINE INPUT # on a large text file and of GET and PUT
// of many records, beside cat and dd of the same file as the ceiling.
// Usage: bench_file_io_bench [megabytes=100] [records=1000000]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include "runtime/runtime.h"

static double seconds_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

static void report(const char *what, double bytes, double secs) {
  // A megabyte is 1,000,000 bytes here, as in the line count of main: 100,000,000 bytes in 0.5 s
  // print as 200.0 MB/s.
  printf("%-34s %8.2f s %9.1f MB/s\n", what, secs, bytes / 1e6 / secs);
}

// The time includes starting the shell. A command that fails is named in the output, but its time
// is still returned and reported.
static double shell_time(const std::string &command) {
  auto t = std::chrono::steady_clock::now();
  if (system(command.c_str()) != 0) printf("(%s failed)\n", command.c_str());
  return seconds_since(t);
}

int main(int argc, char **argv) {
  int64 megabytes = argc > 1 ? atoll(argv[1]) : 100;
  int64 records = argc > 2 ? atoll(argv[2]) : 1000000;
  strings_init();
  char tmpl[] = "/tmp/zelv_bench_XXXXXX";
  // mkdtemp writes the folder's real name over the X's in tmpl, which the cleanup uses again.
  // After the chdir the bare file names below land in that folder.
  if (!mkdtemp(tmpl) || chdir(tmpl) != 0) return 1;
  const std::string line(78, 'x');
  // 78 characters with CR LF make 80 bytes, so 100 megabytes give 1,250,000 lines. The division
  // rounds down, hence bytes is worked out from lines and not from the argument.
  const int64 lines = megabytes * 1000000 / 80;
  const double bytes = (double)lines * 80;

  auto t = std::chrono::steady_clock::now();
  file_open_bytes((const uint8 *)"big.txt", 7, OPEN_OUTPUT, 0, 0, 1, 0, 0);
  for (int64 i = 0; i < lines; i++) file_print_bytes(1, (const uint8 *)line.data(), 78, 0, 0, 1);
  // The close comes before the time is taken, so any writing left until then is counted.
  sub_close(1, 1);
  report("PRINT # (78 bytes + CR LF a line)", bytes, seconds_since(t));

  t = std::chrono::steady_clock::now();
  file_open_bytes((const uint8 *)"big.txt", 7, OPEN_INPUT, 0, 0, 1, 0, 0);
  std::string text;
  int64 got = 0;
  // An error ends the loop too; a read that fails without moving on might otherwise never reach
  // the end of the file.
  while (!func_eof(1) && !new_error) {
    file_line_input_bytes(1, &text);
    got++;
  }
  sub_close(1, 1);
  report("LINE INPUT #", bytes, seconds_since(t));
  if (got != lines || new_error)
    printf("(read %lld lines of %lld, error %d)\n", (long long)got, (long long)lines, (int)new_error);

  report("cat (ceiling)", bytes, shell_time("cat big.txt > /dev/null"));
  report("dd bs=1M (ceiling)", bytes, shell_time("dd if=big.txt of=/dev/null bs=1M status=none"));

  struct {
    int32 id;
    double value;
    int32 pad;
  } rec = {0, 0, 0};
  byte_element_struct e;
  // e holds the address of rec, so PUT sends what rec contains at that moment and GET changes rec
  // itself. rec must stay in place while e is in use.
  byte_element((uint64)(uptrszint)&rec, sizeof rec, &e);
  t = std::chrono::steady_clock::now();
  file_open_bytes((const uint8 *)"recs.dat", 8, OPEN_RANDOM, 0, 0, 2, sizeof rec, 1);
  for (int64 i = 1; i <= records; i++) {
    rec.id = (int32)i;
    sub_put(2, i, &e, 1);
  }
  double put_secs = seconds_since(t);
  t = std::chrono::steady_clock::now();
  // Adding up the ids shows that each GET really filled rec: 1 to 1,000,000 add up to
  // 500,000,500,000, which needs 64 bits.
  int64 sum = 0;
  for (int64 i = 1; i <= records; i++) {
    sub_get(2, i, &e, 1);
    sum += rec.id;
  }
  double get_secs = seconds_since(t);
  sub_close(2, 1);
  printf("%-34s %8.2f s %9.0f records/s\n", "PUT (16-byte records)", put_secs, records / put_secs);
  printf("%-34s %8.2f s %9.0f records/s\n", "GET (16-byte records)", get_secs, records / get_secs);
  if (sum != records * (records + 1) / 2) printf("(GET read wrong records)\n");

  // tmpl is an absolute path, so the removal works although the process still stands inside the
  // folder. If it fails, the exit code is 1.
  std::string cleanup = std::string("rm -rf '") + tmpl + "'";
  return system(cleanup.c_str()) == 0 ? 0 : 1;
}
