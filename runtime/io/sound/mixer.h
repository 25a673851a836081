// The mixer that sound handles play through: SDL_mixer in a program, a silent
// clock when no audio device opens, a recording fake in the tests.
#pragma once
#include <string>
#include "runtime/base/types.h"

// Device format: 22,050 frames a second, signed 16-bit little-endian, stereo.
enum { SOUND_RATE = 22050, SOUND_FRAME_BYTES = 4, SOUND_BYTES_PER_SECOND = 88200, SOUND_CHANNELS = 256 };

// Sound data in device format. `owned` is the runtime's own sample buffer, freed
// with the chunk.
struct mixer_chunk {
  uint32 bytes = 0;
  uint8 *owned = nullptr;
  virtual ~mixer_chunk() {}
};
struct mixer_music {
  virtual ~mixer_music() {}
};

// The raw sample stream's output: fills `length` bytes of device-format data.
typedef void (*mixer_hook)(void *user, uint8 *output, int length);

struct sound_mixer {
  virtual ~sound_mixer() {}
  // Opens the device with 256 channels; false when there is none.
  virtual bool open() = 0;
  virtual mixer_chunk *chunk_raw(uint8 *samples, uint32 bytes) = 0;  // does not copy
  virtual mixer_chunk *chunk_load(const std::string &path) = 0;      // null on failure
  virtual void chunk_free(mixer_chunk *chunk) = 0;
  virtual void volume(int32 channel, int32 volume) = 0;  // 0 to 128
  // loops -1 = for ever; ticks -1 = no limit. -1 on failure.
  virtual int32 play(int32 channel, mixer_chunk *chunk, int32 loops, int32 ticks) = 0;
  virtual void halt(int32 channel) = 0;
  virtual bool playing(int32 channel) = 0;
  virtual void pause(int32 channel) = 0;
  virtual void resume(int32 channel) = 0;
  virtual void position(int32 channel, int16 angle, uint8 distance) = 0;

  virtual mixer_music *music_load(const std::string &path) = 0;  // null on failure
  virtual void music_free(mixer_music *music) = 0;
  virtual bool music_seekable(mixer_music *music) = 0;            // an MP3 stream
  virtual int32 music_play(mixer_music *music, int32 loops) = 0;  // -1 on failure
  virtual void music_halt() = 0;
  virtual bool music_playing() = 0;
  virtual void music_pause() = 0;
  virtual void music_resume() = 0;
  virtual void music_volume(int32 volume) = 0;
  virtual void music_rewind() = 0;
  virtual void music_seek(double seconds) = 0;

  virtual void hook(mixer_hook function) = 0;  // null removes it
  virtual void lock_audio() = 0;               // excludes the hook
  virtual void unlock_audio() = 0;
  virtual uint32 ticks() = 0;  // milliseconds
  virtual void delay(uint32 ms) = 0;
};

sound_mixer *sound_mixer_sdl();     // SDL_mixer on the audio device
sound_mixer *sound_mixer_silent();  // no device: plays nothing, in real time

// The mixer in use, chosen by the first sound operation. Installing one (the
// tests' fake) also forgets every handle, the tone queue and the raw stream.
sound_mixer *sound_mixer_current();
void sound_mixer_install(sound_mixer *mixer);
