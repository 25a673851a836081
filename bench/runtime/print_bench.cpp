// Throughput of PRINT of short lines on a scrolling 80 x 25 text page and on a
// 640 x 480 32-bit graphics page, and of LINE on a 640 x 480 page.
// Usage: bench_print [lines=200000] [segments=200000]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include "runtime/runtime.h"

static double seconds_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

static void print_lines(const char *what, int64 lines) {
  vxs *line = vxs_new_txt("The quick brown fox 12345");
  // The end of the temporary string list on entry. Cleaning back to it after each line keeps
  // temporaries from piling up over the whole run, while line itself lies before the mark if it is
  // on the list.
  uint32 base = vxs_tmp_list_nexti;
  auto t = std::chrono::steady_clock::now();
  for (int64 i = 0; i < lines; i++) {
    makefit(line);
    vxs_print(line, 0);
    vxs_print(nothingstring, 1);
    vxs_cleanup(base, 0);
  }
  double s = seconds_since(t);
  printf("%-40s %8.3f s %12.0f lines/s\n", what, s, lines / s);
}

int main(int argc, char **argv) {
  int64 lines = argc > 1 ? atoll(argv[1]) : 200000;
  int64 segments = argc > 2 ? atoll(argv[2]) : 200000;
  strings_init();
  screen_init();
  vxg_screen(0, 0, 0, 0, 0, 1);
  print_lines("PRINT, 80 x 25 text page, scrolling", lines);

  sub__dest(func__newimage(640, 480, 32, 1));
  // A tenth of the lines: 200,000 on the text page become 20,000 here. The result is a rate, so
  // the two figures still compare.
  print_lines("PRINT, 640 x 480 32-bit page, font 16", lines / 10);

  vxg_screen(12, 0, 0, 0, 0, 1);
  // A fixed seed makes repeated runs with the same C library draw the same segments. The second
  // loop carries on the sequence without a new seed, so its segments differ from those of the
  // first.
  srand(1);
  auto t = std::chrono::steady_clock::now();
  // The low four bits of i step through the colours 0 to 15, so i = 17 draws in colour 1.
  for (int64 i = 0; i < segments; i++)
    sub_line((float)(rand() % 640), (float)(rand() % 480), (float)(rand() % 640), (float)(rand() % 480),
             (uint32)(i & 15), 0, 0, 1 | 8);
  double s = seconds_since(t);
  printf("%-40s %8.3f s %12.0f lines/s\n", "LINE, 640 x 480 4-bit page, random", s, segments / s);
  sub__dest(func__newimage(640, 480, 32, 1));
  // The clock starts again after the new page exists, so creating it is not counted.
  t = std::chrono::steady_clock::now();
  // The colour's top byte, 0x80, is an alpha of 128 out of 255, so each pixel must be mixed with
  // what the page already holds instead of just being stored.
  for (int64 i = 0; i < segments; i++)
    sub_line((float)(rand() % 640), (float)(rand() % 480), (float)(rand() % 640), (float)(rand() % 480), 0x80FF8040u, 0,
             0, 1 | 8);
  s = seconds_since(t);
  printf("%-40s %8.3f s %12.0f lines/s\n", "LINE, 640 x 480 32-bit page, blended", s, segments / s);
  return 0;
}
