// Playback control of sound handles and the stream: play, loop, stop, pause,
// volume, balance, position, limits, length, _SNDPLAYFILE and _SNDPLAYCOPY, and
// the window loop's watch of the stream's play limit.
#include <cmath>
#include <string>
#include "runtime/io/sound/sound_state.h"
#include "runtime/base/errors.h"
#include "runtime/io/io_strings.h"

// Turns the sound statements into mixer calls while keeping the bookkeeping that the mixer does
// not: start and pause ticks, limits, volumes and positions. Handle 1 is the music stream with its
// single record; other handles are looked up in a table whose index is also the mixer channel.
// Statements take sound_lock, start the audio, check for a pending error and then call the shared
// functions, which lock again, so the lock must be recursive. Looping and refused volumes are
// passed between these functions in two static flags, valid only while the lock is held.
static bool loop_request = false;
static bool volume_refused = false;

int32 sound_volume_refused() { return volume_refused; }

// Unsigned subtraction stays right when the 32-bit tick count wraps.
static uint32 since(uint32 tick) { return mixer()->ticks() - tick; }
static uint32 ms_of(double seconds) { return (uint32)(int64)(seconds * 1000 + 0.5); }
// Each record has its own channel, so a handle plays one sound at a time.
static int32 channel_of(const sound_record *s) { return (int32)(s - sound_table); }

// The handle's record, or error 5 (and null) when it is not valid.
static sound_record *valid_sound(uint32 handle) {
  sound_record *s = sound_find(handle);
  if (!s) error(5);
  return s;
}
static bool valid_music() {
  if (music_valid()) return true;
  error(5);
  return false;
}

static void balance_sound(sound_record &s, double x, double y, double z) {
  // A centred source is stored as one unit ahead, which also keeps the stored position from being
  // all zeros, the case play_sound skips.
  if (x == 0 && z == 0) z = 1;
  s.pos_x = (float)x;
  s.pos_y = (float)y;
  s.pos_z = (float)z;
  // Degrees clockwise from straight ahead: x = 1, z = 0 gives 90, and x = -1 gives -90, turned
  // into 270.
  double a = atan2(x, z) * 57.295779513;
  if (a < 0) a += 360;
  int32 angle = (int32)(a + 0.5);
  // Rounding can reach a full circle: 359.6 becomes 360, which is 0.
  if (angle == 360) angle = 0;
  double d = sqrt(x * x + y * y + z * z);
  if (d < 1) d = 1;
  // Keeps the scaled distance within a byte: 999.9 / 3.90625 is cut to 255, while 1000 would give
  // 256 and wrap to 0.
  if (d > 999.9) d = 999.9;
  mixer()->position(channel_of(&s), (int16)angle, (uint8)(int32)(d / 3.90625));
}

static int32 mixer_volume_of(float v) {
  // Scales by 129 so that the cut spreads values over 0 to 128: 0.5 gives 64, and 1 gives 129,
  // lowered to 128.
  int32 m = (int32)(v * 129);
  return m == 129 ? 128 : m;
}

static void balance_music(double x, double y, double z) {
  double d = sqrt(x * x + y * y + z * z);
  if (d < 1) d = 0;
  if (d > 1000) d = 1000;
  // The stream has no direction, so distance just lowers its volume: 250 gives a factor of 0.75.
  // The factor is kept for later volume changes.
  music_record.volume_factor = (float)((1000 - d) / 1000);
  mixer()->music_volume((int32)(mixer_volume_of(music_record.sound_volume) * music_record.volume_factor));
}

static void play_sound(sound_record &s) {
  int32 ch = channel_of(&s);
  // A paused sound goes on where it was, whatever loop_request says. Its start moves by the length
  // of the pause, so the position does not jump.
  if (s.paused) {
    mixer()->resume(ch);
    s.start_tick += since(s.pause_tick);
    s.paused = 0;
    return;
  }
  s.looping = 0;
  mixer()->halt(ch);
  // SDL_mixer drops a channel's position effect when the channel is halted, so it is set again
  // before playing.
  if (s.pos_x != 0 || s.pos_y != 0 || s.pos_z != 0) balance_sound(s, s.pos_x, s.pos_y, s.pos_z);
  if (loop_request) {
    // A limit and endless looping exclude each other. The old play has already been halted at this
    // point.
    if (s.limit_ms) {
      error(5);
      return;
    }
    if (mixer()->play(ch, s.sound_chunk, -1, -1) == -1) return;
    s.looping = 1;
  } else if (mixer()->play(ch, s.sound_chunk, 0, s.limit_ms > 0 ? s.limit_ms : -1) == -1) {
    return;
  }
  s.start_tick = mixer()->ticks();
  s.playing = 1;
}

static void play_music() {
  music_state &m = music_record;
  if (m.paused) {
    mixer()->music_resume();
    m.start_tick += since(m.pause_tick);
    m.paused = 0;
    return;
  }
  m.looping = 0;
  mixer()->music_halt();
  if (loop_request) {
    if (m.limit_seconds != 0) {
      error(5);
      return;
    }
    if (mixer()->music_play(m.stream, -1) == -1) return;
    m.limit_active = 0;
    m.looping = 1;
  } else {
    if (mixer()->music_play(m.stream, 0) == -1) return;
    // Armed by a plain play alone; sound_play_limit_check ignores the limit otherwise.
    m.limit_active = m.limit_seconds != 0;
  }
  m.start_tick = mixer()->ticks();
  // A position set while the stream was stopped is applied once, after the start, because
  // SDL_mixer seeks in music that is playing.
  if (m.pending_position != 0) {
    mixer()->delay(100);
    mixer()->music_seek(m.pending_position);
    // Backdating the start makes the position read right: after a seek to 30 s it lies 30,000 ms
    // in the past.
    m.start_tick = mixer()->ticks() - ms_of(m.pending_position);
    m.pending_position = 0;
  }
  m.playing = 1;
}

void sound_play(uint32 handle) {
  sound_guard g(sound_lock);
  if (handle == 1) {
    if (valid_music()) play_music();
  } else if (sound_record *s = valid_sound(handle)) {
    play_sound(*s);
  }
}

void sound_stop(uint32 handle) {
  sound_guard g(sound_lock);
  if (handle == 1) {
    if (!valid_music()) return;
    mixer()->music_halt();
    music_record.paused = music_record.playing = 0;
    music_record.pending_position = 0;
    music_record.looping = 0;
  } else if (sound_record *s = valid_sound(handle)) {
    mixer()->halt(channel_of(s));
    s->playing = s->paused = s->looping = 0;
  }
}

int32 sound_playing(uint32 handle) {
  sound_guard g(sound_lock);
  if (handle == 1) {
    if (!valid_music()) return 0;
    // A paused sound reports 0 although the mixer still holds it.
    return music_playing_check() && !music_record.paused ? -1 : 0;
  }
  sound_record *s = valid_sound(handle);
  if (!s) return 0;
  return sound_playing_check(*s) && !s->paused ? -1 : 0;
}

double sound_position(uint32 handle) {
  sound_guard g(sound_lock);
  bool playing, paused;
  uint32 start, pause_at;
  if (handle == 1) {
    if (!valid_music()) return 0;
    playing = music_playing_check();
    paused = music_record.paused;
    start = music_record.start_tick;
    pause_at = music_record.pause_tick;
  } else {
    sound_record *s = valid_sound(handle);
    if (!s) return 0;
    playing = sound_playing_check(*s);
    paused = s->paused;
    start = s->start_tick;
    pause_at = s->pause_tick;
  }
  if (!playing) return 0;
  // While paused, time is counted up to the pause. The cast keeps the difference right across a
  // tick wrap. In a looping sound the value runs on past the sound's length.
  return (uint32)((paused ? pause_at : mixer()->ticks()) - start) / 1000.0;
}

void sound_volume_set(uint32 handle, float v) {
  sound_guard g(sound_lock);
  // Assumed refused until the end is reached, so every early return after an error leaves it set
  // for sub__sndplaycopy.
  volume_refused = true;
  if (v < 0 || v > 1) {
    error(5);
    return;
  }
  int32 m = mixer_volume_of(v);
  // Handle 0 has its volume range checked but sets nothing.
  if (handle == 0) {
    volume_refused = false;
    return;
  }
  if (handle == 1) {
    if (!valid_music()) return;
    if (!(music_record.capabilities & CAP_VOL)) {
      error(5);
      return;
    }
    // The distance factor from balance_music still applies, so a distant stream stays quieter;
    // sound_volume keeps the value without it.
    mixer()->music_volume((int32)(m * music_record.volume_factor));
    music_record.sound_volume = v;
  } else {
    sound_record *s = valid_sound(handle);
    if (!s) return;
    if (!(s->capabilities & CAP_VOL)) {
      error(5);
      return;
    }
    mixer()->volume(channel_of(s), (int32)(m * s->volume_factor));
    s->sound_volume = v;
  }
  volume_refused = false;
}

// The statements: nothing while an error is pending or for handle 0.
#define STATEMENT(handle)                                                                                              \
  sound_guard g(sound_lock);                                                                                           \
  audio_start();                                                                                                       \
  if (new_error || !(handle)) return

void sub__sndplay(uint32 handle) {
  STATEMENT(handle);
  sound_play(handle);
}

void sub__sndloop(uint32 handle) {
  STATEMENT(handle);
  // Checked here so that a bad handle raises its error once and goes no further.
  if (handle == 1 ? !valid_music() : !valid_sound(handle)) return;
  // The stop clears a pause; otherwise sound_play would resume the old play without looping.
  sound_stop(handle);
  if (handle == 1) music_record.pending_position = 0;
  loop_request = true;
  sound_play(handle);
  // Must be reset, or the next ordinary play would loop as well.
  loop_request = false;
}

void sub__sndstop(uint32 handle) {
  STATEMENT(handle);
  sound_stop(handle);
}

void sub__sndpause(uint32 handle) {
  STATEMENT(handle);
  if (handle == 1) {
    if (!valid_music()) return;
    if (!(music_record.capabilities & CAP_PAUSE)) return error(5);
    // Pausing twice would move pause_tick and lose part of the pause.
    if (music_record.paused || !music_playing_check()) return;
    mixer()->music_pause();
    music_record.pause_tick = mixer()->ticks();
    music_record.paused = 1;
    return;
  }
  sound_record *s = valid_sound(handle);
  if (!s) return;
  if (!(s->capabilities & CAP_PAUSE)) return error(5);
  if (s->paused || !sound_playing_check(*s)) return;
  mixer()->pause(channel_of(s));
  s->pause_tick = mixer()->ticks();
  s->paused = 1;
}

// What the two queries read of a valid handle that has the capability; false
// (with error 5) otherwise.
static bool query_handle(uint32 handle, uint8 capability, bool *paused, double *length) {
  uint8 caps;
  if (handle == 1) {
    if (!valid_music()) return false;
    caps = music_record.capabilities;
    *paused = music_record.paused;
    *length = music_record.length_seconds;
  } else {
    sound_record *s = valid_sound(handle);
    if (!s) return false;
    caps = s->capabilities;
    *paused = s->paused;
    *length = s->length_seconds;
  }
  if (caps & capability) return true;
  error(5);
  return false;
}

int32 func__sndpaused(uint32 handle) {
  sound_guard g(sound_lock);
  audio_start();
  bool paused;
  double length;
  // `paused` is set only if query_handle finds the handle, so the order of these tests matters.
  if (!handle || !query_handle(handle, CAP_PAUSE, &paused, &length)) return 0;
  return paused ? -1 : 0;
}

int32 func__sndplaying(uint32 handle) {
  sound_guard g(sound_lock);
  audio_start();
  return handle ? sound_playing(handle) : 0;
}

void sub__sndvol(uint32 handle, float volume) {
  // STATEMENT is not used because it returns on handle 0, whose volume must still be range
  // checked.
  sound_guard g(sound_lock);
  audio_start();
  if (new_error) return;
  sound_volume_set(handle, volume);
}

void sub__sndbal(uint32 handle, double x, double y, double z, int32 passed) {
  STATEMENT(handle);
  if (!(passed & 1)) x = 0;
  if (!(passed & 2)) y = 0;
  if (!(passed & 4)) z = 0;
  if (handle == 1) {
    if (!valid_music()) return;
    if (!(music_record.capabilities & CAP_VOL)) return error(5);
    balance_music(x, y, z);
    return;
  }
  sound_record *s = valid_sound(handle);
  if (!s) return;
  if (!(s->capabilities & CAP_VOL)) return error(5);
  balance_sound(*s, x, y, z);
}

void sub__sndsetpos(uint32 handle, double seconds) {
  STATEMENT(handle);
  music_state &m = music_record;
  // Uses music_valid, which raises nothing itself, so all these refusals share one error 5.
  if (seconds < 0 || handle != 1 || !music_valid() || !m.seekable || !(m.capabilities & CAP_SETPOS) || m.looping)
    return error(5);
  if (!music_playing_check()) {
    // play_music applies it at the next start, and sound_stop discards it.
    m.pending_position = seconds;
    return;
  }
  mixer()->delay(100);
  // For MP3, SDL_mixer seeks forward from the current position, so the stream goes back to the
  // start first.
  mixer()->music_rewind();
  mixer()->delay(100);
  mixer()->music_seek(seconds);
  m.start_tick = mixer()->ticks() - ms_of(seconds);
  // With both ticks taken from now, a paused stream reports the new position at once.
  if (m.paused) m.pause_tick = mixer()->ticks();
}

double func__sndgetpos(uint32 handle) {
  sound_guard g(sound_lock);
  audio_start();
  return handle ? sound_position(handle) : 0;
}

void sub__sndlimit(uint32 handle, double seconds) {
  STATEMENT(handle);
  if (handle == 1) {
    if (valid_music()) music_record.limit_seconds = seconds;
  } else if (sound_record *s = valid_sound(handle)) {
    // Read when the sound is started, so a change takes effect at the next play; 2.5 becomes 2500
    // ms, and 0 means no limit.
    s->limit_ms = (int32)(seconds * 1000);
  }
}

double func__sndlen(uint32 handle) {
  sound_guard g(sound_lock);
  audio_start();
  bool paused;
  double length;
  if (!handle || !query_handle(handle, CAP_LEN, &paused, &length)) return 0;
  return length;
}

void sub__sndplayfile(vxs *file, int32 sync, double volume, int32 passed) {
  sound_guard g(sound_lock);
  audio_start();
  bool apply = false;
  if (passed & 2) {
    if (volume < 0 || volume > 1) {
      // func__sndopen is not reached on this path, so a temporary string is freed here.
      if (file->tmp) vxs_free(file);
      return error(5);
    }
    // Full volume needs no change, so VOL is not asked for.
    apply = volume != 1;
  }
  std::string list = sync ? (apply ? "SYNC,VOL" : "SYNC") : (apply ? "VOL" : "");
  uint32 h = func__sndopen(file, io_temp_string(list), 1);
  if (!h) return;
  if (apply) sub__sndvol(h, (float)volume);
  sub__sndplay(h);
  sub__sndclose(h);
}

void sub__sndplaycopy(uint32 handle, double volume, int32 passed) {
  sound_guard g(sound_lock);
  audio_start();
  uint32 c = func__sndcopy(handle);
  if (!c) return;
  if (passed & 1) {
    sub__sndvol(c, (float)volume);
    // The flag is tested since sub__sndvol returns nothing; it covers a bad range as well as a
    // missing capability.
    if (volume_refused) {
      sound_close(c);  // also with the refusal's error pending, or the copy stays
      return;
    }
  }
  sub__sndplay(c);
  sub__sndclose(c);
}

// The window loop's watch: the stream stops once it has played to its limit.
void sound_play_limit_check() {
  // Tries the lock without waiting, so the window loop is not held up by a sound statement; the
  // limit is then tested on a later call.
  std::unique_lock<std::recursive_mutex> g(sound_lock, std::try_to_lock);
  if (!g.owns_lock() || !mixer()) return;
  music_state &m = music_record;
  if (!m.limit_active || !music_valid() || !m.playing) return;
  // The position stands still during a pause, so paused time does not count towards the limit.
  if (sound_position(1) >= m.limit_seconds) {
    sound_stop(1);
    m.limit_active = 0;
  }
}
