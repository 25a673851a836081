// Tone synthesis for SOUND, BEEP and PLAY: private to runtime/io/sound.
#pragma once
#include "runtime/base/types.h"

// A triangle wave in device format, both channels alike; the caller owns the buffer.
uint8 *tone_generate(double frequency, double duration, double volume, uint32 *bytes);
uint32 tone_length(double duration);  // bytes of a buffer of that duration
// Wraps the samples in a sound handle and queues it; 0 (samples freed) when no
// record is free.
uint32 tone_queue_put(uint8 *samples, uint32 bytes, bool wait);
