// The mixer on SDL_mixer: the audio device at 22,050 Hz, 16-bit stereo, with a
// 1,024-frame buffer and 256 channels.
#include <SDL.h>
#include <SDL_mixer.h>
#include <cstdlib>
#include "runtime/io/sound/mixer.h"
#include "runtime/base/timing.h"
#include "runtime/base/thread_flags.h"

namespace {

// Wraps SDL_mixer behind the sound_mixer interface, so that callers hold plain mixer_chunk and
// mixer_music pointers. Loading puts the library's object in a derived wrapper, and later calls
// cast back to reach it, so a chunk or stream from another mixer must not be passed in. Here
// open() has to succeed before anything is loaded or played. Time and delays come from the
// runtime's own clock instead of SDL's.
struct sdl_chunk : mixer_chunk {
  Mix_Chunk *chunk;
};
struct sdl_music : mixer_music {
  Mix_Music *music;
};

void close_at_exit() { Mix_CloseAudio(); }

struct sdl_mixer : sound_mixer {
  bool opened = false;
  bool open() override {
    // A second call must not open the device again or register another exit handler.
    if (opened) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) return false;
    if (Mix_OpenAudio(SOUND_RATE, AUDIO_S16LSB, 2, 1024) != 0) return false;
    opened = true;
    atexit(close_at_exit);
    // SDL_mixer starts with 8 channels, too few for callers that number theirs up to 255.
    Mix_AllocateChannels(SOUND_CHANNELS);
    return true;
  }
  mixer_chunk *wrap(Mix_Chunk *c) {
    // Both chunk loaders pass their result straight in, so a failed load comes out as null here.
    if (!c) return nullptr;
    auto *w = new sdl_chunk;
    w->chunk = c;
    w->bytes = c->alen;
    return w;
  }
  // Mix_QuickLoad_RAW keeps pointing at `samples`, so the buffer must outlive the chunk;
  // Mix_FreeChunk does not free it.
  mixer_chunk *chunk_raw(uint8 *samples, uint32 bytes) override { return wrap(Mix_QuickLoad_RAW(samples, bytes)); }
  mixer_chunk *chunk_load(const std::string &path) override {
    SDL_RWops *source = SDL_RWFromFile(path.c_str(), "rb");
    if (!source) return nullptr;
    // The 1 makes SDL_mixer close `source`, also when loading fails.
    return wrap(Mix_LoadWAV_RW(source, 1));
  }
  void chunk_free(mixer_chunk *chunk) override {
    // The library's chunk goes first, while the wrapper that holds its pointer still exists.
    Mix_FreeChunk(static_cast<sdl_chunk *>(chunk)->chunk);
    delete chunk;
  }
  void volume(int32 channel, int32 v) override { Mix_Volume(channel, v); }
  int32 play(int32 channel, mixer_chunk *chunk, int32 loops, int32 ticks) override {
    return Mix_PlayChannelTimed(channel, static_cast<sdl_chunk *>(chunk)->chunk, loops, ticks);
  }
  void halt(int32 channel) override { Mix_HaltChannel(channel); }
  bool playing(int32 channel) override { return Mix_Playing(channel) != 0; }
  void pause(int32 channel) override { Mix_Pause(channel); }
  void resume(int32 channel) override { Mix_Resume(channel); }
  void position(int32 channel, int16 angle, uint8 distance) override { Mix_SetPosition(channel, angle, distance); }

  mixer_music *music_load(const std::string &path) override {
    Mix_Music *m = Mix_LoadMUS(path.c_str());
    if (!m) return nullptr;
    auto *w = new sdl_music;
    w->music = m;
    return w;
  }
  void music_free(mixer_music *music) override {
    Mix_FreeMusic(static_cast<sdl_music *>(music)->music);
    delete music;
  }
  // Debian's SDL_mixer decodes MP3 with libmad and reports that type.
  bool music_seekable(mixer_music *music) override {
    Mix_MusicType t = Mix_GetMusicType(static_cast<sdl_music *>(music)->music);
    return t == MUS_MP3 || t == MUS_MP3_MAD;
  }
  int32 music_play(mixer_music *music, int32 loops) override {
    return Mix_PlayMusic(static_cast<sdl_music *>(music)->music, loops);
  }
  void music_halt() override { Mix_HaltMusic(); }
  bool music_playing() override { return Mix_PlayingMusic() != 0; }
  void music_pause() override { Mix_PauseMusic(); }
  void music_resume() override { Mix_ResumeMusic(); }
  void music_volume(int32 v) override { Mix_VolumeMusic(v); }
  void music_rewind() override { Mix_RewindMusic(); }
  void music_seek(double seconds) override { Mix_SetMusicPosition(seconds); }

  // A null function gives the output back to SDL_mixer's own music player.
  void hook(mixer_hook function) override { Mix_HookMusic(function, nullptr); }
  void lock_audio() override { SDL_LockAudio(); }
  void unlock_audio() override { SDL_UnlockAudio(); }
  uint32 ticks() override { return (uint32)clock_ticks(); }
  void delay(uint32 ms) override { runtime_sleep(ms); }
};

}  // namespace

sound_mixer *sound_mixer_sdl() {
  static sdl_mixer mixer;
  return &mixer;
}
