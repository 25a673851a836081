// Cost of one display refresh, as a share of the window thread's 16 ms pass:
// an 80 x 25 text page with every cell changed and with nothing changed, a
// SCREEN 13 page with changed pixels, and a 640 x 480 32-bit page (always
// copied in full). Runs on the dummy video driver.
// Usage: bench_display_refresh [refreshes=2000]
#include <SDL/SDL.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include "runtime/runtime.h"

// Runs n refreshes, calling change before each; prints the mean time.
template <typename Change> static void measure(const char *what, int n, Change change) {
  display_refresh();  // opens the window at the page's size
  double total = 0;
  for (int i = 0; i < n; i++) {
    change(i);
    auto t = std::chrono::steady_clock::now();
    display_refresh();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
  }
  double ms = total / n * 1000;
  printf("%-44s %8.4f ms %7.2f %% of 16 ms\n", what, ms, ms / 16 * 100);
}

int main(int argc, char **argv) {
  int n = argc > 1 ? atoi(argv[1]) : 2000;
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (SDL_Init(SDL_INIT_VIDEO) < 0) {
    fprintf(stderr, "SDL: %s\n", SDL_GetError());
    return 1;
  }
  strings_init();
  screen_init();
  vxg_screen(0, 0, 0, 0, 0, 1);
  uint16 *cells = (uint16 *)dest_image->image_data;
  measure("80 x 25 text page, every cell changed", n, [&](int i) {
    for (int c = 0; c < 80 * 25; c++) cells[c] = (uint16)(((c + i) & 255) | 0x1E00);
  });
  measure("80 x 25 text page, nothing changed", n, [](int) {});

  vxg_screen(13, 0, 0, 0, 0, 1);
  measure("320 x 200 SCREEN 13 page, pixels changed", n, [](int i) { dest_image->image_data[i % 64000] ^= 1; });

  int32 page = func__newimage(640, 480, 32, 1);
  vxg_screen(page, 0, 0, 0, 0, 1);
  measure("640 x 480 32-bit page", n / 4 + 1, [](int) {});
  SDL_Quit();
  return 0;
}
