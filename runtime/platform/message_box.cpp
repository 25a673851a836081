// Message boxes: caption and text to standard error; the answer from the script.
#include <cstdio>
#include "runtime/platform/platform.h"

int32 message_box(const char *text, const char *caption, int32 kind) {
  std::fprintf(stderr, "%s\n%s\n", caption, text);
  std::fflush(stderr);
  int32 answer = script_box_answer();
  if (kind == BOX_YESNO) {
    std::fprintf(stderr, "[%s]\n", answer == 1 ? "Yes" : "No");
    return answer == 1 ? BOX_ANSWER_YES : BOX_ANSWER_NO;
  }
  return BOX_ANSWER_OK;
}
