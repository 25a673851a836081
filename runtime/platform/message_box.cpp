// Message boxes: caption and text to standard error; the answer from the script,
// or from a box in the window when the display code offers one.
#include <cstdio>
#include <string>
#include "runtime/platform/platform.h"

int32 (*message_box_window_hook)(const char *text, const char *caption, int32 kind) = nullptr;

int32 message_box(const char *text, const char *caption, int32 kind) {
  std::fprintf(stderr, "%s\n%s\n", caption, text);
  std::fflush(stderr);
  // An OK box has one answer: it takes no "box" line and never waits for one, so a
  // fatal error still ends the process at once.
  int32 answer = kind == BOX_YESNO ? script_box_answer() : -1;
  if (answer < 0 && !script_active() && message_box_window_hook) {
    int32 shown = message_box_window_hook(text, caption, kind);
    if (shown) answer = shown == BOX_ANSWER_YES || shown == BOX_ANSWER_OK ? 1 : 0;
  }
  if (kind == BOX_YESNO) {
    std::fprintf(stderr, "[%s]\n", answer == 1 ? "Yes" : "No");
    return answer == 1 ? BOX_ANSWER_YES : BOX_ANSWER_NO;
  }
  return BOX_ANSWER_OK;
}

int32 showvalue(int64 value) {
  std::string text = (value >= 0 ? " " : "") + std::to_string(value);
  return message_box(text.c_str(), "showvalue", BOX_OK);
}
