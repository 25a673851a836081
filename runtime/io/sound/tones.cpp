// Tone synthesis and the statements that queue tones: a triangle wave in device
// format, SOUND, BEEP and the bell of PRINT.
#include <cstdlib>
#include <cstring>
#include "runtime/io/sound/sound_state.h"
#include "runtime/io/sound/tones.h"
#include "runtime/base/errors.h"
#include "runtime/base/thread_flags.h"

uint32 tone_length(double duration) {
  int64 n = (int64)(duration * SOUND_RATE);
  if (n < 1) n = 1;
  return (uint32)(n * SOUND_FRAME_BYTES);
}

// Cut back to the last rising crossing of zero, so that the tone ends on a whole
// period. Above 11,025 Hz (half the rate) the wave cannot be drawn and the tone
// is silence.
uint8 *tone_generate(double frequency, double duration, double volume, uint32 *bytes) {
  audio_start();
  double s = SOUND_RATE * duration;
  int64 n = (int64)s;
  if (n < 1) n = 1;
  int16 *out = (int16 *)calloc((size_t)n, SOUND_FRAME_BYTES);
  if (!out) {
    error(257);
    *bytes = 0;
    return nullptr;
  }
  *bytes = (uint32)(n * SOUND_FRAME_BYTES);
  if (frequency > SOUND_RATE / 2.0) return (uint8 *)out;
  double w = 0, amplitude = volume * 32767, step = s != 0 ? frequency * 4 * duration / s : 0;
  bool rising = true;
  int32 last = 1;
  int64 cut = 0;
  for (int64 i = 0; i < n; i++) {
    double product = w * amplitude;
    int32 v = product < -32768 || product > 32767 ? -32768 : (int32)product;
    out[2 * i] = out[2 * i + 1] = (int16)v;
    if (v > 0 && last <= 0) cut = i;
    last = v;
    if (rising) {
      w += step;
      if (w >= 1) rising = false, w = 2 - w;
    } else {
      w -= step;
      if (w <= -1) rising = true, w = -2 - w;
    }
  }
  if (cut) *bytes = (uint32)(cut * SOUND_FRAME_BYTES);
  return (uint8 *)out;
}

uint32 tone_queue_put(uint8 *samples, uint32 bytes, bool wait) {
  uint32 h = sound_chunk_open(samples, bytes);
  if (!h) {
    free(samples);
    return 0;
  }
  tone_queue_append(h, wait);
  return h;
}

void tone_queue_add(double frequency, double duration, uint8 wait) {
  sound_guard g(sound_lock);
  audio_start();
  uint32 bytes;
  uint8 *samples = tone_generate(frequency, duration, 1, &bytes);
  if (samples) tone_queue_put(samples, bytes, wait != 0);
}

void sub_sound(double frequency, double duration) {
  audio_start();
  if (new_error) return;
  if ((frequency < 37 && frequency != 0) || frequency > 32767 || duration < 0 || duration > 65535) {
    error(5);
    return;
  }
  if (duration == 0) return;
  tone_queue_add(frequency, duration / 18.2, 1);
}

void sub_beep() {
  audio_start();
  tone_queue_add(783.99, 0.2, 0);
  runtime_sleep(250);
}
