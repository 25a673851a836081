// The mixer without an audio device: nothing is heard, but every sound plays for
// as long as it lasts, and the raw stream's hook is served in real time.
#include <SDL.h>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>
#include "runtime/io/sound/mixer.h"
#include "runtime/base/timing.h"
#include "runtime/base/thread_flags.h"

namespace {

// A WAV file's length in device-format bytes; its samples are never needed.
uint32 wav_device_bytes(const std::string &path) {
  SDL_AudioSpec wav;
  Uint8 *data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(path.c_str(), &wav, &data, &length)) return 0;
  // Just the length and the format in `wav` are used below, so the samples can go at once.
  SDL_FreeWAV(data);
  // The low byte of an SDL audio format is its bits per sample: 16 gives 2 bytes.
  uint32 sample_bytes = (wav.format & 0xFF) / 8;
  if (!sample_bytes || !wav.channels || !wav.freq) return 0;
  uint64 frames = length / (sample_bytes * wav.channels);
  // One second of 44,100 Hz 16-bit stereo is 176,400 bytes, so 44,100 frames, which become 22,050
  // device frames or 88,200 bytes. Multiplying before dividing in 64 bits keeps the precision.
  uint64 bytes = frames * SOUND_RATE / wav.freq * SOUND_FRAME_BYTES;
  // Zero means failure to the callers, so a readable file counts as at least one frame.
  return bytes ? (uint32)bytes : (uint32)SOUND_FRAME_BYTES;
}

struct silent_music : mixer_music {
  uint32 bytes;
};

// One play: when it began, how long it lasts (0 = for ever) and its pause.
struct silent_play {
  bool active = false, paused = false;
  uint64 start = 0, pause_at = 0, length_ms = 0;
  bool sounding() const {
    if (!active) return false;
    if (paused || !length_ms) return true;
    return clock_ticks() - start < length_ms;
  }
  void begin(uint32 bytes, int32 loops, int32 ticks) {
    active = true;
    paused = false;
    start = clock_ticks();
    // `loops` counts the repeats after the first play: 88,200 bytes with loops 2 last 3,000 ms.
    length_ms = loops < 0 ? 0 : (uint64)bytes * 1000 / SOUND_BYTES_PER_SECOND * (uint64)(loops + 1);
    // The limit can shorten a play or bound an endless one. A limit of 0 is stored as 1 ms,
    // because 0 stands for no end.
    if (ticks >= 0 && (!length_ms || (uint64)ticks < length_ms)) length_ms = ticks ? (uint64)ticks : 1;
  }
  void pause() {
    // A second pause leaves pause_at alone, so the pause is measured from its beginning.
    if (active && !paused) paused = true, pause_at = clock_ticks();
  }
  void resume() {
    // Moving the start by the length of the pause keeps the time already played: begun at 1000,
    // paused at 1500 and resumed at 2500, the start becomes 2000 and 500 ms still count as played.
    if (paused) paused = false, start += clock_ticks() - pause_at;
  }
};

struct silent_mixer : sound_mixer {
  silent_play channel[SOUND_CHANNELS], music;
  // Held around the hook's calls and by lock_audio; the same thread may take it again.
  std::recursive_mutex audio;
  std::atomic<mixer_hook> hook_function{nullptr};
  bool hook_thread_started = false;

  bool open() override { return true; }
  mixer_chunk *chunk_raw(uint8 *samples, uint32 bytes) override {
    auto *c = new mixer_chunk;
    c->bytes = bytes;
    return c;
  }
  mixer_chunk *chunk_load(const std::string &path) override {
    uint32 bytes = wav_device_bytes(path);
    if (!bytes) return nullptr;
    auto *c = new mixer_chunk;
    c->bytes = bytes;
    return c;
  }
  void chunk_free(mixer_chunk *chunk) override { delete chunk; }
  void volume(int32, int32) override {}
  int32 play(int32 ch, mixer_chunk *chunk, int32 loops, int32 ticks) override {
    // `ch` indexes the array unchecked, so it must be 0 to 255.
    channel[ch].begin(chunk->bytes, loops, ticks);
    return ch;
  }
  void halt(int32 ch) override { channel[ch].active = false; }
  bool playing(int32 ch) override { return channel[ch].sounding(); }
  void pause(int32 ch) override { channel[ch].pause(); }
  void resume(int32 ch) override { channel[ch].resume(); }
  void position(int32, int16, uint8) override {}

  mixer_music *music_load(const std::string &path) override {
    uint32 bytes = wav_device_bytes(path);
    if (!bytes) return nullptr;
    auto *m = new silent_music;
    m->bytes = bytes;
    return m;
  }
  void music_free(mixer_music *m) override {
    // There is one music clock for all streams, so freeing a stream stops it.
    music.active = false;
    delete m;
  }
  bool music_seekable(mixer_music *) override { return false; }
  int32 music_play(mixer_music *m, int32 loops) override {
    music.begin(static_cast<silent_music *>(m)->bytes, loops, -1);
    return 0;
  }
  void music_halt() override { music.active = false; }
  bool music_playing() override { return music.sounding(); }
  void music_pause() override { music.pause(); }
  void music_resume() override { music.resume(); }
  void music_volume(int32) override {}
  void music_rewind() override {}
  void music_seek(double) override {}

  // The hook is asked for 1,024 frames every 1,024 / 22,050 seconds.
  void serve_hook() {
    // 1,024 frames of 4 bytes.
    std::vector<uint8> buffer(4096);
    uint64 due = clock_ticks();
    while (!stop_program) {
      {
        std::lock_guard<std::recursive_mutex> g(audio);
        if (mixer_hook f = hook_function.load()) f(nullptr, buffer.data(), (int)buffer.size());
      }
      // 1,024 frames last about 46.4 ms. Advancing `due` by a fixed step, not from the current
      // time, keeps the hook's own running time from adding to the interval; after an overrun the
      // 1 ms sleeps catch up.
      due += 46;
      uint64 now = clock_ticks();
      runtime_sleep(due > now ? due - now : 1);
    }
  }
  void hook(mixer_hook function) override {
    hook_function = function;
    // One thread serves all later hooks. Removing the hook leaves it running with nothing to call
    // until stop_program is set.
    if (function && !hook_thread_started) {
      hook_thread_started = true;
      std::thread([this] { serve_hook(); }).detach();
    }
  }
  void lock_audio() override { audio.lock(); }
  void unlock_audio() override { audio.unlock(); }
  uint32 ticks() override { return (uint32)clock_ticks(); }
  void delay(uint32 ms) override { runtime_sleep(ms); }
};

}  // namespace

sound_mixer *sound_mixer_silent() {
  static silent_mixer mixer;
  return &mixer;
}
