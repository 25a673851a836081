// SDL_mixer, loaded at the first sound.
#include <SDL/SDL_mixer.h>
#include "runtime/platform/libraries/on_demand.h"

// Defines the SDL_mixer functions under their own names, so that callers use the ordinary header
// while nothing is linked. Each F line becomes one forwarding function bound to mixer_library. Its
// first call looks the real function up and keeps the address in a static, so later calls jump
// straight through it. A failed look-up is kept too, and that function then gives its fallback for
// the rest of the run.
#define F(result, name, params, args, fallback) ON_DEMAND_FUNCTION(mixer_library, result, name, params, args, fallback)
extern "C" {
// Parameter lists stand in parentheses so that their commas stay within one macro argument. The
// header's Mix_LoadWAV and Mix_PlayChannel are macros over Mix_LoadWAV_RW and
// Mix_PlayChannelTimed, so they arrive here too.
F(int, Mix_OpenAudio, (int frequency, Uint16 format, int channels, int chunksize),
  (frequency, format, channels, chunksize), -1)
F(void, Mix_CloseAudio, (void), (), (void)0)
F(int, Mix_AllocateChannels, (int numchans), (numchans), 0)
F(Mix_Chunk *, Mix_QuickLoad_RAW, (Uint8 * mem, Uint32 len), (mem, len), nullptr)
F(Mix_Chunk *, Mix_LoadWAV_RW, (SDL_RWops * src, int freesrc), (src, freesrc), nullptr)
F(void, Mix_FreeChunk, (Mix_Chunk * chunk), (chunk), (void)0)
F(Mix_Music *, Mix_LoadMUS, (const char *file), (file), nullptr)
F(void, Mix_FreeMusic, (Mix_Music * music), (music), (void)0)
F(Mix_MusicType, Mix_GetMusicType, (const Mix_Music *music), (music), MUS_NONE)
F(int, Mix_PlayChannelTimed, (int channel, Mix_Chunk *chunk, int loops, int ticks), (channel, chunk, loops, ticks), -1)
F(int, Mix_HaltChannel, (int channel), (channel), 0)
F(int, Mix_Playing, (int channel), (channel), 0)
F(void, Mix_Pause, (int channel), (channel), (void)0)
F(void, Mix_Resume, (int channel), (channel), (void)0)
F(int, Mix_Volume, (int channel, int volume), (channel, volume), 0)
F(int, Mix_SetPosition, (int channel, Sint16 angle, Uint8 distance), (channel, angle, distance), 0)
F(void, Mix_HookMusic, (void (*mix_func)(void *udata, Uint8 *stream, int len), void *arg), (mix_func, arg), (void)0)
F(int, Mix_PlayMusic, (Mix_Music * music, int loops), (music, loops), -1)
F(int, Mix_HaltMusic, (void), (), 0)
F(int, Mix_PlayingMusic, (void), (), 0)
F(void, Mix_PauseMusic, (void), (), (void)0)
F(void, Mix_ResumeMusic, (void), (), (void)0)
F(void, Mix_RewindMusic, (void), (), (void)0)
F(int, Mix_SetMusicPosition, (double position), (position), -1)
F(int, Mix_VolumeMusic, (int volume), (volume), 0)
}
