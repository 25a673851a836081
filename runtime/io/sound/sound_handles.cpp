// Sound handles: the audio device, the sound records and the stream's record,
// handle numbers, _SNDOPEN, _SNDCOPY, _SNDCLOSE and the closing of everything.
#include <cstdlib>
#include <cstring>
#include <string>
#include "runtime/io/sound/sound_state.h"
#include "runtime/base/errors.h"
#include "runtime/io/file_os.h"
#include "runtime/io/io_strings.h"

// Sounds held whole and the one stream live here, with the mixer they play on. Opening or copying
// a sound takes a free record, attaches a mixer chunk and numbers it; copies share the chunk,
// which goes when the last record using it does. Closing only marks a record, and
// sound_free_finished releases it once it no longer plays. The mixer is opened on first use by
// audio_start, and the state is shared under sound_lock.
sound_record sound_table[SOUND_CHANNELS];
music_state music_record;
// Sound numbers start at 2, because 0 reports failure and 1 is the stream.
uint32 next_sound_handle = 2;
std::recursive_mutex sound_lock;

static sound_mixer *mixer_in_use = nullptr;
static bool audio_started = false;

sound_mixer *mixer() { return mixer_in_use; }
sound_mixer *sound_mixer_current() { return mixer_in_use; }

// Releases what the mixer in use holds before another takes its place.
static void forget_everything() {
  if (mixer_in_use && audio_started) {
    for (int32 i = 0; i < SOUND_CHANNELS; i++) {
      sound_record &s = sound_table[i];
      if (!s.sound_handle) continue;
      mixer_in_use->halt(i);
      // Cleared before the chunk is released: sound_record_free_chunk keeps a chunk that a live
      // record still names, so copies free it once, with the last of them.
      s.sound_handle = 0;
      sound_record_free_chunk(s.sound_chunk);
    }
    if (music_record.stream) mixer_in_use->music_free(music_record.stream);
  }
  sndraw_reset();
  play_notes_forget();
  memset(sound_table, 0, sizeof sound_table);
  memset(&music_record, 0, sizeof music_record);
  next_sound_handle = 2;
  tone_queue_reset();
}

// Clearing audio_started makes the next audio_start open the new mixer; a null m makes it choose
// the SDL one.
void sound_mixer_install(sound_mixer *m) {
  sound_guard g(sound_lock);
  forget_everything();
  mixer_in_use = m;
  audio_started = false;
}

// 8,192 frames of silence go first into the tone queue, so the first note a
// program queues starts after them.
enum { SILENT_CHUNK_BYTES = 8192 * SOUND_FRAME_BYTES };

void audio_start() {
  sound_guard g(sound_lock);
  if (audio_started) return;
  // Set before the work below, since sound_chunk_open calls audio_start again and would otherwise
  // recurse without end.
  audio_started = true;
  if (!mixer_in_use) mixer_in_use = sound_mixer_sdl();
  if (!mixer_in_use->open()) mixer_in_use = sound_mixer_silent();
  uint8 *silence = (uint8 *)calloc(SILENT_CHUNK_BYTES, 1);
  if (!silence) return;
  uint32 h = sound_chunk_open(silence, SILENT_CHUNK_BYTES);
  if (h) tone_queue_append(h, false);
}

uint32 sound_handle_next() {
  uint32 h = next_sound_handle++;
  // After 4294967295 the counter wraps to 0 and skips to 2, so 0 and 1 are not given to a sound.
  if (next_sound_handle == 0) next_sound_handle = 2;
  return h;
}

// The record is not reserved: it stays free until the caller sets sound_handle. A caller that
// fails before that has nothing to undo, but a second take before then returns the same index.
int32 sound_record_take() {
  for (int32 i = 0; i < SOUND_CHANNELS; i++) {
    if (sound_table[i].sound_handle) continue;
    sound_record &s = sound_table[i];
    memset(&s, 0, sizeof s);
    mixer()->volume(i, 128);
    s.sound_volume = s.volume_factor = 1.0f;
    return i;
  }
  return -1;
}

// On success the samples belong to the chunk and are freed with it; on 0 they remain the caller's.
uint32 sound_chunk_open(uint8 *samples, uint32 bytes) {
  sound_guard g(sound_lock);
  audio_start();
  int32 i = sound_record_take();
  if (i < 0) return 0;
  mixer_chunk *c = mixer()->chunk_raw(samples, bytes);
  if (!c) return 0;
  c->owned = samples;
  sound_record &s = sound_table[i];
  s.sound_chunk = c;
  s.length_seconds = c->bytes / (double)SOUND_BYTES_PER_SECOND;
  s.sound_handle = sound_handle_next();
  s.capabilities = CAP_SOUND;
  return s.sound_handle;
}

sound_record *sound_find(uint32 handle) {
  // Free records hold handle 0, so a search for 0 would match one of them.
  if (handle < 2) return nullptr;
  for (sound_record &s : sound_table)
    if (s.sound_handle == handle && !s.close_pending) return &s;
  return nullptr;
}

bool music_valid() { return music_record.open && !music_record.close_pending; }

// The record must be the one inside sound_table, not a copy, because its channel is worked out
// from its address. A looping sound counts as playing without asking the mixer.
bool sound_playing_check(sound_record &s) {
  if (s.playing && (s.looping || mixer()->playing((int32)(&s - sound_table)))) return true;
  s.playing = 0;
  return false;
}

bool music_playing_check() {
  if (music_record.playing && (music_record.looping || mixer()->music_playing())) return true;
  music_record.playing = 0;
  return false;
}

void sound_record_free_chunk(mixer_chunk *chunk) {
  for (sound_record &s : sound_table)
    if (s.sound_handle && s.sound_chunk == chunk) return;
  // Read before chunk_free, after which the chunk can no longer be relied on.
  uint8 *owned = chunk->owned;
  mixer()->chunk_free(chunk);
  free(owned);
}

// The requirement words of _SNDOPEN, each at most once; false on a bad list.
static bool requirement_bits(const std::string &list, uint8 *bits) {
  // The order matches the CAP_ bits, word k giving 1 << k: "vol, len" sets 2 and 8, so 10. An
  // empty piece, as after the comma in "SYNC,", matches no word and fails the list.
  static const char *const words[] = {"SYNC", "VOL", "PAUSE", "LEN", "SETPOS"};
  *bits = 0;
  size_t start = 0;
  for (;;) {
    size_t comma = list.find(',', start);
    std::string w = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    size_t a = w.find_first_not_of(' '), b = w.find_last_not_of(' ');
    w = a == std::string::npos ? std::string() : w.substr(a, b - a + 1);
    for (char &c : w)
      if (c >= 'a' && c <= 'z') c -= 32;
    int32 k = 0;
    while (k < 5 && w != words[k]) k++;
    if (k == 5 || (*bits & (1 << k))) return false;
    *bits |= (uint8)(1 << k);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

static uint32 open_sync(const std::string &path, uint8 bits) {
  if (bits & CAP_SETPOS) return 0;
  int32 i = sound_record_take();
  if (i < 0) return 0;
  mixer_chunk *c = sound_file_fits(path, true) ? mixer()->chunk_load(path) : nullptr;
  if (!c) return 0;
  sound_record &s = sound_table[i];
  s.sound_chunk = c;
  s.length_seconds = c->bytes / (double)SOUND_BYTES_PER_SECOND;
  s.sound_handle = sound_handle_next();
  s.capabilities = (uint8)(CAP_SOUND | (bits & (CAP_VOL | CAP_PAUSE | CAP_LEN)));
  return s.sound_handle;
}

static uint32 open_stream(const std::string &path, uint8 bits) {
  music_state &m = music_record;
  // Only one stream exists. One still open is error 5, while one closed but still playing is cut
  // off to make room. Its stream may already be null, as sound_free_finished frees it but leaves
  // open set.
  if (m.open) {
    if (!m.close_pending) {
      error(5);
      return 0;
    }
    if (m.stream) mixer()->music_free(m.stream);
    m.stream = nullptr;
    m.open = 0;
  }
  m.stream = nullptr;
  m.length_seconds = -1;
  // The length comes from decoding the whole file once and dropping the result, so with LEN the
  // file must pass both the whole and the streamed check.
  if (bits & CAP_LEN) {
    mixer_chunk *c = sound_file_fits(path, true) ? mixer()->chunk_load(path) : nullptr;
    if (!c) return 0;
    m.length_seconds = c->bytes / (double)SOUND_BYTES_PER_SECOND;
    mixer()->chunk_free(c);
  }
  mixer_music *stream = sound_file_fits(path, false) ? mixer()->music_load(path) : nullptr;
  if (!stream) return 0;
  mixer()->music_volume(128);
  m.sound_volume = m.volume_factor = 1.0f;
  m.paused = 0;
  m.pending_position = 0;
  m.looping = m.close_pending = 0;
  m.seekable = mixer()->music_seekable(stream);
  if ((bits & CAP_SETPOS) && !m.seekable) {
    mixer()->music_free(stream);
    return 0;
  }
  m.stream = stream;
  m.capabilities = (uint8)(bits & (CAP_VOL | CAP_PAUSE | CAP_LEN | CAP_SETPOS));
  m.open = 1;
  return 1;
}

uint32 func__sndopen(vxs *file, vxs *requirements, int32 passed) {
  std::string name = io_take_bytes(file);
  std::string list = (passed & 1) ? io_take_bytes(requirements) : std::string();
  sound_guard g(sound_lock);
  audio_start();
  if (new_error) return 0;
  uint8 bits = 0;
  // An absent or empty list leaves no bits and opens a stream; a list of blanks alone is not empty
  // and gives error 5.
  if (!list.empty() && !requirement_bits(list, &bits)) {
    error(5);
    return 0;
  }
  if (path_refused(name)) return 0;  // a zero byte inside: error 64, as OPEN
  name = case_blind_name(os_path(name.c_str()));
  return (bits & CAP_SOUND) ? open_sync(name, bits) : open_stream(name, bits);
}

uint32 func__sndcopy(uint32 handle) {
  sound_guard g(sound_lock);
  audio_start();
  if (new_error || !handle) return 0;
  sound_record *source = sound_find(handle);
  if (!source || !(source->capabilities & CAP_SOUND)) {
    error(5);
    return 0;
  }
  // The source cannot be picked here, since its handle is not 0. The copy gets its own volume and
  // play state and shares only the chunk.
  int32 i = sound_record_take();
  if (i < 0) return 0;
  sound_record &s = sound_table[i];
  s.sound_chunk = source->sound_chunk;
  s.capabilities = source->capabilities;
  s.length_seconds = source->length_seconds;
  s.sound_handle = sound_handle_next();
  return s.sound_handle;
}

// A closed looping sound would never end, so its close stops it.
void sound_close(uint32 handle) {
  if (handle == 1) {
    if (!music_valid()) {
      error(5);
      return;
    }
    if (music_record.looping) sound_stop(1);
    music_record.close_pending = 1;
  } else {
    sound_record *s = sound_find(handle);
    if (!s) {
      error(5);
      return;
    }
    if (s->looping) sound_stop(handle);
    s->close_pending = 1;
  }
  // A sound that has already ended is released at once; one still playing waits for a later call.
  sound_free_finished();
}

void sub__sndclose(uint32 handle) {
  sound_guard g(sound_lock);
  audio_start();
  if (new_error || !handle) return;
  sound_close(handle);
}

void sound_free_finished() {
  sound_guard g(sound_lock);
  audio_start();
  music_state &m = music_record;
  // Testing stream prevents a second free, because open and close_pending stay set until the next
  // open_stream.
  if (m.open && m.close_pending && m.stream && !music_playing_check()) {
    mixer()->music_free(m.stream);
    m.stream = nullptr;
  }
  for (sound_record &s : sound_table) {
    if (!s.sound_handle || !s.close_pending || sound_playing_check(s)) continue;
    s.sound_handle = 0;
    sound_record_free_chunk(s.sound_chunk);
    s.sound_chunk = nullptr;
  }
}

void sound_close_all() {
  sound_guard g(sound_lock);
  if (!audio_started) return;
  // Emptied first, so the window loop finds no queued tone to start afterwards.
  tone_queue_empty();
  if (music_valid()) {
    sound_stop(1);
    sound_close(1);
  }
  for (sound_record &s : sound_table) {
    // Sounds already closed are not stopped here; they play to their end.
    if (!s.sound_handle || s.close_pending) continue;
    uint32 h = s.sound_handle;
    sound_stop(h);
    sound_close(h);
  }
}
