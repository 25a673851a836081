// The tone queue: a ring of sound handles that the window loop plays one after
// another. A statement that waits for its sound marks its slot and raises bit 1
// of pause_mask; the service clears it when that slot starts.
#include "runtime/io/sound/sound_state.h"
#include "runtime/base/errors.h"
#include "runtime/base/thread_flags.h"

tone_queue_state tone_queue = {{}, 0, 0, 0, -1};

static int32 next_slot(int32 i) { return i == TONE_QUEUE_SLOTS - 1 ? 0 : i + 1; }

void tone_queue_append(uint32 handle, bool wait) {
  sound_guard g(sound_lock);
  if (wait) {
    tone_queue.awaited = tone_queue.write;
    pause_mask.fetch_or(2);
    vxevent = 1;
  }
  tone_queue.slot[tone_queue.write] = handle;
  tone_queue.write = next_slot(tone_queue.write);
}

void tone_queue_empty() {
  sound_guard g(sound_lock);
  tone_queue.read = tone_queue.write;
  tone_queue.started = 0;
}

// A new mixer: the queue starts empty, and nobody waits any more.
void tone_queue_reset() {
  tone_queue.read = tone_queue.write = 0;
  tone_queue.started = 0;
  if (tone_queue.awaited != -1) pause_mask.fetch_and((uint8)~2u);
  tone_queue.awaited = -1;
}

static void start_next() {
  if (tone_queue.read == tone_queue.awaited) {
    pause_mask.fetch_and((uint8)~2u);
    threads_wake();
    tone_queue.awaited = -1;
  }
  uint32 h = tone_queue.slot[tone_queue.read];
  if (sound_find(h)) sound_play(h);
  tone_queue.read = next_slot(tone_queue.read);
}

// One step per pass of the window loop. A pass that finds the program thread
// inside a sound operation leaves the step to the next pass.
void tone_queue_serve() {
  std::unique_lock<std::recursive_mutex> g(sound_lock, std::try_to_lock);
  if (!g.owns_lock() || !mixer() || tone_queue.read == tone_queue.write) return;
  if (!tone_queue.started) {
    tone_queue.started = 1;
    start_next();
    return;
  }
  int32 previous = tone_queue.read == 0 ? TONE_QUEUE_SLOTS - 1 : tone_queue.read - 1;
  uint32 h = tone_queue.slot[previous];
  // A handle that the program closed itself has no record to ask.
  if (sound_find(h)) {
    if (sound_playing(h) == -1) return;
    sound_close(h);
  }
  start_next();
}
