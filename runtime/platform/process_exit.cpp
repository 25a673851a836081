// The ends of the process, and the ZELV_SCREEN hook that writes the page at exit.
#include <cstdio>
#include <cstdlib>
#include "runtime/platform/platform.h"

void (*screen_write_hook)(const char *file) = nullptr;
std::string (*screen_text_hook)() = nullptr;

void screen_write(const char *file) {
  if (screen_write_hook && file && *file) screen_write_hook(file);
}

void process_exit(int32 code) {
  screen_write(std::getenv("ZELV_SCREEN"));
  std::fflush(nullptr);
  std::exit(code);
}

void process_exit_now(int32 code) {
  std::fflush(nullptr);
  std::_Exit(code);
}
