// The soft-key texts shared by KEY n, text (program thread) and key presses
// (window thread): a fixed table of copies under one lock.
#include <mutex>
#include "runtime/input/soft_keys.h"

namespace {
std::mutex texts_lock;
struct soft_key_text {
  bool present = false;
  std::string text;
};
soft_key_text texts[32];
}  // namespace

bool soft_key_text_get(int32 record, std::string *text) {
  if (record < 0 || record > 31) return false;
  std::lock_guard<std::mutex> hold(texts_lock);
  if (!texts[record].present) return false;
  *text = texts[record].text;
  return true;
}

void soft_key_text_set(int32 record, const std::string &text) {
  if (record < 0 || record > 31) return;
  std::lock_guard<std::mutex> hold(texts_lock);
  texts[record].present = true;
  texts[record].text = text;
}

void soft_key_texts_clear() {
  std::lock_guard<std::mutex> hold(texts_lock);
  for (soft_key_text &t : texts) t = soft_key_text();
}
