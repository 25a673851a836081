// The raw sample stream of _SNDRAW: frames collect in a ring that the mixer's
// music hook plays once 4,096 frames wait. The ring and its offsets change only
// under the audio lock, which the hook runs under.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include "runtime/io/sound/sound_state.h"
#include "runtime/base/errors.h"
#include "runtime/base/thread_flags.h"

enum {
  SNDRAW_FIRST_SIZE = 32768,
  SNDRAW_UPKEEP = 2048,       // bytes between two upkeeps (512 frames)
  SNDRAW_START = 16384,       // bytes waiting before the hook starts
  SNDRAW_RING_CAP = 1 << 20,  // the ring grows no further (about 11.9 s)
};

static uint8 *sndraw_ring = nullptr;
static uint32 sndraw_size = 0, sndraw_read = 0, sndraw_write = 0;
static uint8 sndraw_hooked = 0, sndraw_growing = 0;

static uint32 sndraw_queued() { return (sndraw_write - sndraw_read) & (sndraw_size - 1); }

void sndraw_reset() {
  if (sndraw_hooked && mixer()) mixer()->hook(nullptr);
  free(sndraw_ring);
  sndraw_ring = nullptr;
  sndraw_size = sndraw_read = sndraw_write = 0;
  sndraw_hooked = sndraw_growing = 0;
}

static void sndraw_callback(void *user, uint8 *output, int length) {
  uint32 n = (uint32)length;
  if (!sndraw_ring) {
    memset(output, 0, n);
    return;
  }
  if (sndraw_read < sndraw_write && sndraw_write < sndraw_read + n) {
    uint32 have = sndraw_write - sndraw_read;
    memcpy(output, sndraw_ring + sndraw_read, have);
    memset(output + have, 0, n - have);
  } else {
    memcpy(output, sndraw_ring + sndraw_read, n);
  }
  uint32 r = sndraw_read + n;
  if ((sndraw_read < sndraw_write && r >= sndraw_write) || (sndraw_write == 0 && r == sndraw_size)) {
    mixer()->hook(nullptr);
    sndraw_hooked = 0;
    sndraw_read = sndraw_write = 0;
    if (!sndraw_growing) {
      free(sndraw_ring);
      sndraw_ring = nullptr;
      sndraw_size = 0;
    }
    return;
  }
  sndraw_read = r == sndraw_size ? 0 : r;
}

// Doubles the ring, with the audio lock let go while it copies.
static bool sndraw_grow() {
  sndraw_growing = 1;
  uint32 old = sndraw_size;
  uint8 *source = sndraw_ring;
  mixer()->unlock_audio();
  uint8 *ring = (uint8 *)malloc((size_t)old * 2);
  if (ring) {
    memcpy(ring, source, old);
    memcpy(ring + old, source, old);
  }
  mixer()->lock_audio();
  sndraw_growing = 0;
  if (!ring) {
    error(257);
    return false;
  }
  if (sndraw_read >= sndraw_write) sndraw_write += old;
  free(sndraw_ring);
  sndraw_ring = ring;
  sndraw_size = old * 2;
  return true;
}

// A full ring at its cap: wait until the hook has made room, or the program stops.
static bool sndraw_wait_for_room() {
  while (sndraw_ring && sndraw_read == sndraw_write && sndraw_hooked) {
    mixer()->unlock_audio();
    runtime_sleep(5);
    mixer()->lock_audio();
    if (stop_program) return false;
  }
  return true;
}

static int16 sample_of(double v) {
  if (v >= 1) return 32767;
  if (v <= -1) return -32768;
  return (int16)floor(v * 32767.99999);
}

static void put_sample(int16 v) {
  sndraw_ring[sndraw_write] = (uint8)(v & 0xFF);
  sndraw_ring[sndraw_write + 1] = (uint8)((uint16)v >> 8);
  sndraw_write += 2;
}

void sub__sndraw(double left, double right, int32 passed) {
  sound_mixer *m;
  {
    sound_guard g(sound_lock);
    audio_start();
    m = mixer();
  }
  m->lock_audio();
  if (!sndraw_ring) {
    sndraw_ring = (uint8 *)malloc(SNDRAW_FIRST_SIZE);
    if (!sndraw_ring) {
      m->unlock_audio();
      return error(257);
    }
    sndraw_size = SNDRAW_FIRST_SIZE;
    sndraw_read = sndraw_write = 0;
  }
  int16 l = sample_of(left);
  put_sample(l);
  put_sample((passed & 1) ? sample_of(right) : l);
  if (sndraw_write % SNDRAW_UPKEEP == 0) {
    if (sndraw_write == sndraw_size) sndraw_write = 0;
    if (sndraw_queued() == 0) {
      if (sndraw_size < SNDRAW_RING_CAP) {
        if (!sndraw_grow()) return m->unlock_audio();
      } else if (!sndraw_wait_for_room()) {
        return m->unlock_audio();
      }
    }
    if (!sndraw_hooked && sndraw_ring && sndraw_queued() >= SNDRAW_START) {
      sndraw_hooked = 1;
      m->hook(sndraw_callback);
    }
  }
  m->unlock_audio();
}

double func__sndrawlen() {
  sound_mixer *m;
  {
    sound_guard g(sound_lock);
    audio_start();
    m = mixer();
  }
  m->lock_audio();
  double seconds = sndraw_hooked ? sndraw_queued() / (double)SOUND_BYTES_PER_SECOND : 0;
  m->unlock_audio();
  return seconds;
}

int32 func__sndrate() { return SOUND_RATE; }
