// Sound: numbered sound handles and the streamed music handle, playback control,
// the raw sample stream and the tone queue that the window loop serves. The
// public face of runtime/io/sound.
#pragma once
#include "runtime/base/types.h"

struct vxs;

// Handles (sound records and the stream, handle 1).
void audio_start();
uint32 sound_chunk_open(uint8 *samples, uint32 bytes);  // owns the samples; 0 when full
uint32 func__sndopen(vxs *file, vxs *requirements, int32 passed);
uint32 func__sndcopy(uint32 handle);
void sub__sndclose(uint32 handle);
void sound_free_finished();
void sound_close_all();  // CLEAR

// Playback control.
void sub__sndplay(uint32 handle);
void sub__sndloop(uint32 handle);
void sub__sndstop(uint32 handle);
void sub__sndpause(uint32 handle);
int32 func__sndpaused(uint32 handle);
int32 func__sndplaying(uint32 handle);
void sub__sndvol(uint32 handle, float volume);
void sub__sndbal(uint32 handle, double x, double y, double z, int32 passed);
void sub__sndsetpos(uint32 handle, double seconds);
double func__sndgetpos(uint32 handle);
void sub__sndlimit(uint32 handle, double seconds);
double func__sndlen(uint32 handle);
void sub__sndplayfile(vxs *file, int32 sync, double volume, int32 passed);
void sub__sndplaycopy(uint32 handle, double volume, int32 passed);

// The raw sample stream.
void sub__sndraw(double left, double right, int32 passed);
double func__sndrawlen();
int32 func__sndrate();

// Tones and music: SOUND, BEEP, the bell of PRINT and PLAY.
void tone_queue_add(double frequency, double duration, uint8 wait);
void sub_sound(double frequency, double duration);
void sub_beep();
void sub_play(vxs *commands);
int32 func_play(int32 n);

// The window loop's steps: the tone queue and the stream's play limit.
void tone_queue_serve();
void sound_play_limit_check();
