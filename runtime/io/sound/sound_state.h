// The sound records, the stream's record, the lock and the tone queue: shared by
// the files of runtime/io/sound, not seen outside it.
#pragma once
#include <mutex>
#include <string>
#include "runtime/io/sound/mixer.h"
#include "runtime/io/sound/sound.h"

enum { CAP_SOUND = 1, CAP_VOL = 2, CAP_PAUSE = 4, CAP_LEN = 8, CAP_SETPOS = 16 };

struct sound_record {
  uint32 sound_handle;  // 0 = free; the index is the mixing channel
  mixer_chunk *sound_chunk;
  uint8 close_pending, playing, paused;
  float sound_volume, volume_factor;
  float pos_x, pos_y, pos_z;
  uint32 start_tick, pause_tick;
  uint8 looping;
  int32 limit_ms;
  double length_seconds;
  uint8 capabilities;
};

struct music_state {
  mixer_music *stream;
  int32 close_pending, open, playing, seekable, paused;
  uint32 start_tick, pause_tick;
  double pending_position;
  int32 looping;
  double limit_seconds;
  int32 limit_active;
  uint8 capabilities;
  float sound_volume, volume_factor;
  double length_seconds;
};

extern sound_record sound_table[SOUND_CHANNELS];
extern music_state music_record;
extern uint32 next_sound_handle;

// Both threads take it around each operation; operations call one another.
extern std::recursive_mutex sound_lock;
typedef std::lock_guard<std::recursive_mutex> sound_guard;

sound_mixer *mixer();  // the mixer in use (audio_start has run)

// Records.
sound_record *sound_find(uint32 handle);  // a valid sound record, or null
bool music_valid();
bool sound_playing_check(sound_record &s);
bool music_playing_check();
int32 sound_record_take();  // index of a cleared free record, or -1
void sound_record_free_chunk(mixer_chunk *chunk);
uint32 sound_handle_next();

// False when the file holds what would crash or stall a decoder: a damaged
// header, chunk, block, frame or page of any format the mixer takes, a sound too
// large to convert whole, or a stream named or marked as one format that holds
// none of it (see sound_check_internal.h). whole: loaded into memory at once (not
// streamed). A file that cannot be opened passes.
bool sound_file_fits(const std::string &path, bool whole);

// Playback steps without the statements' new_error test (the tone queue and the
// limit watch use them from the window thread).
void sound_play(uint32 handle);
void sound_stop(uint32 handle);
void sound_close(uint32 handle);
int32 sound_playing(uint32 handle);
double sound_position(uint32 handle);
void sound_volume_set(uint32 handle, float volume);
int32 sound_volume_refused();

// The tone queue.
enum { TONE_QUEUE_SLOTS = 10000 };
struct tone_queue_state {
  uint32 slot[TONE_QUEUE_SLOTS];
  int32 write, read, started, awaited;
};
extern tone_queue_state tone_queue;
void tone_queue_append(uint32 handle, bool wait);
void tone_queue_empty();
void tone_queue_reset();

// A new mixer: the raw stream forgets its ring, PLAY(n) its notes.
void sndraw_reset();
void play_notes_forget();
