// PLAY: the music macro language. A whole string is rendered into one block of
// samples (notes joined by "," sound together) and queued as one sound; in the
// foreground a one-frame marker queued after it holds the program until the
// notes have been heard.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "runtime/io/sound/sound_state.h"
#include "runtime/io/sound/tones.h"
#include "runtime/base/dos_memory.h"
#include "runtime/base/errors.h"
#include "runtime/io/io_strings.h"

// Settings that last for the whole process.
static double play_tempo = 120, play_length = 4, play_volume = 50, play_articulation = 0.125;
// Kept within 0 to 6 by O, "<" and ">".
static int32 play_octave = 4;
// 0 is foreground, where a marker follows the notes; MB sets 1 and MF sets 0.
static double play_background = 0;

// The queued PLAY sounds with the times (ms into the sound) at which their notes
// start, for PLAY(n).
struct queued_notes {
  uint32 handle;
  std::vector<uint32> starts;
};
static std::vector<queued_notes> play_notes;

void play_notes_forget() { play_notes.clear(); }

// Drops the sounds that have been closed.
static void play_notes_prune() {
  // Rebuilt in the same order, so the remaining entries stay in the order they were queued.
  std::vector<queued_notes> live;
  for (auto &q : play_notes)
    if (sound_find(q.handle)) live.push_back(std::move(q));
  play_notes.swap(live);
}

namespace {

enum command { NONE, NOTE, CMD_L, CMD_O, CMD_N, CMD_M, CMD_T, CMD_P, CMD_V };
// DIGITS can be extended by another digit, while a VALUE read through "=" is complete and takes
// none.
enum number_state { NO_NUMBER, DIGITS, VALUE };

// Thrown from any depth of the parser and turned into error 5 by sub_play.
struct play_error {};

// One call's render buffer and parsing state.
struct play_call {
  std::string buffer;  // device-format samples
  // Byte offset at which the next block goes. It lies before the end of the buffer while a chord
  // is being built.
  size_t write = 0;
  bool holds_notes = false;
  std::vector<uint32> note_starts;  // ms into the buffer
  int64 number = 0;
  number_state number_kind = NO_NUMBER;
  command pending = NONE;
  int32 note = 0;
  bool accidental = false;
  int32 dots = 0;
  double default_duration = 0;

  static void fail() { throw play_error(); }

  // Seconds for a note without a number: at tempo 120 and length 4, 1 / 2 * 1 = 0.5. It is stored,
  // so a change of tempo or length must call this again.
  void set_default_duration() { default_duration = 1 / (play_tempo / 60) * (4 / play_length); }
  double dotted(double d) const {
    // Each dot adds half of the previous addition: 0.5 s with two dots is 0.5 + 0.25 + 0.125 =
    // 0.875 s.
    double total = d, extension = d / 2;
    for (int32 i = 0; i < dots; i++) total += extension, extension /= 2;
    return total;
  }
  // The collected number within [low, high]; `required` when it must be there.
  bool number_in(int64 low, int64 high, bool required) const {
    // A false result tells the caller to use the default duration; a number out of range throws
    // instead.
    if (number_kind == NO_NUMBER) {
      if (required) fail();
      return false;
    }
    if (number < low || number > high) fail();
    return true;
  }

  // Mixes a block in at `write`. With `chord` set the position stays, so the next block sounds
  // together with this one. The last block of a chord alone moves it on, so a longer earlier note
  // rings on under what follows.
  void place(const std::string &block, bool chord) {
    if (buffer.empty()) {
      buffer = block;
      write = 0;
    } else {
      if (buffer.size() < write + block.size()) buffer.resize(write + block.size(), '\0');
      for (size_t i = 0; i + 1 < block.size(); i += 2) {
        uint8 *at = (uint8 *)&buffer[write + i];
        int32 sum = (int16)(at[0] | (at[1] << 8)) + (int16)((uint8)block[i] | ((uint8)block[i + 1] << 8));
        // Sums are clamped, since wrapping would turn a loud chord into noise: 30000 + 10000 gives
        // 32767.
        if (sum > 32767) sum = 32767;
        if (sum < -32767) sum = -32767;
        at[0] = (uint8)(sum & 0xFF);
        at[1] = (uint8)((sum >> 8) & 0xFF);
      }
    }
    if (!chord) write += block.size();
  }

  void render_note(int32 n, double duration, bool chord) {
    // `n` counts semitones from the 440 Hz A, so 12 gives 880 Hz.
    double frequency = 440 * pow(2.0, n / 12.0);
    uint32 bytes;
    // The articulation is the silent share of the note: at 0.125 a 0.5 s note sounds for 0.4375 s,
    // and the appended zeros fill the other 0.0625 s.
    uint8 *tone = tone_generate(frequency, (1 - play_articulation) * duration, play_volume / 100, &bytes);
    if (!tone) fail();
    std::string block((const char *)tone, bytes);
    free(tone);
    if (play_articulation > 0) block.append(tone_length(duration * play_articulation), '\0');
    uint32 start = (uint32)((buffer.empty() ? 0 : write) * 1000 / SOUND_BYTES_PER_SECOND);
    // Notes of a chord share a start and are recorded once, so PLAY(n) counts the chord as one
    // note.
    if (note_starts.empty() || note_starts.back() != start) note_starts.push_back(start);
    place(block, chord);
    holds_notes = true;
    accidental = false;
  }

  // A rest is a block of zeros, placed like a note but without setting holds_notes or adding a
  // start.
  void render_rest(double duration, bool chord) { place(std::string(tone_length(duration), '\0'), chord); }

  // Queues the buffer without wait; false when it held no notes.
  bool queue_buffer() {
    // A string of rests alone is not queued and gets no marker either.
    if (!holds_notes) return false;
    uint8 *samples = (uint8 *)malloc(buffer.size());
    // The queue gets its own copy, because `buffer` is cleared below and may be filled again after
    // MB.
    if (samples) {
      memcpy(samples, buffer.data(), buffer.size());
      uint32 h = tone_queue_put(samples, (uint32)buffer.size(), false);
      if (h) play_notes.push_back({h, note_starts});
    }
    note_starts.clear();
    buffer.clear();
    write = 0;
    holds_notes = false;
    return true;
  }
  // One silent frame, queued with the wait flag that queue_buffer leaves off.
  static void queue_marker() {
    uint8 *frame = (uint8 *)calloc(1, SOUND_FRAME_BYTES);
    if (frame) tone_queue_put(frame, SOUND_FRAME_BYTES, true);
  }

  void subcommand(uint8 c) {
    switch (c) {
      case 'B':
        if (play_background == 0) {
          play_background = 1;
          // Notes written before MB still belong to the foreground, so they are queued now with a
          // marker. What follows goes into a fresh buffer.
          if (queue_buffer()) queue_marker();
        }
        break;
      // Nothing is cut here: notes already in the buffer are queued together with those after MF,
      // and the marker at the end covers them all.
      case 'F': play_background = 0; break;
      case 'L': play_articulation = 0; break;
      case 'N': play_articulation = 0.125; break;
      case 'S': play_articulation = 0.25; break;
      default: fail();
    }
  }

  // Carries out the pending command; `ender` is the character that ended it.
  void carry_out(uint8 ender) {
    bool chord = ender == ',';
    // A comma joins notes and rests only, so one at the start or after a setting such as L8 is an
    // error.
    if (chord && pending != NOTE && pending != CMD_N && pending != CMD_P) fail();
    switch (pending) {
      case NONE:
        // Digits or "=" with no command before them.
        if (number_kind != NO_NUMBER) fail();
        break;
      case NOTE: {
        double d = default_duration;
        // Number 0 counts as none. At tempo 120, 8 gives 0.5 * 0.5 = 0.25 s.
        if (number_in(0, 64, false) && number) d = 1 / (play_tempo / 60) * (4.0 / number);
        render_note(note, dotted(d), chord);
        break;
      }
      case CMD_N:
        number_in(0, 84, true);
        // N33 is the 440 Hz A, the same as A in octave 2.
        render_note((int32)number - 33, dotted(default_duration), chord);
        break;
      case CMD_P: {
        double d = default_duration;
        if (number_in(1, 64, false)) d = 1 / (play_tempo / 60) * (4.0 / number);
        render_rest(dotted(d), chord);
        break;
      }
      case CMD_O:
        number_in(0, 6, true);
        play_octave = (int32)number;
        break;
      case CMD_L:
        number_in(1, 64, true);
        play_length = (double)number;
        set_default_duration();
        break;
      case CMD_T:
        number_in(32, 255, true);
        play_tempo = (double)number;
        set_default_duration();
        break;
      case CMD_V:
        number_in(0, 100, true);
        play_volume = (double)number;
        break;
      // The letter after M is handled by run, through subcommand.
      case CMD_M: break;
    }
    pending = NONE;
    number = 0;
    number_kind = NO_NUMBER;
    dots = 0;
  }

  // The value of a variable named by "=": a type byte and a 16-bit offset.
  static long double variable_value(const uint8 *p) {
    uint8 type = p[0];
    // The offset is stored low byte first.
    const uint8 *at = dblock + (p[1] | (p[2] << 8));
    // The sample serves to pick the type; memcpy is used because the variable may lie at an
    // unaligned address.
    auto read = [at](auto sample) {
      memcpy(&sample, at, sizeof sample);
      return (long double)sample;
    };
    switch (type) {
      case 1: return read((int8)0);
      case 2: return read((int16)0);
      case 20: return read((int32)0);
      case 5: return read((int64)0);
      case 129: return read((uint8)0);
      case 130: return read((uint16)0);
      case 148: return read((uint32)0);
      case 133: return read((uint64)0);
      case 4: return read(0.0f);
      case 8: return read(0.0);
      case 6: {
        long double v = 0;
        memcpy(&v, at, 10);
        return v;
      }
    }
    // For the remaining types the low six bits are the width in bits, and the top two tell signed
    // (64) from unsigned (192).
    int32 width = type & 63;
    if ((type & 0xC0) != 64 && (type & 0xC0) != 192) fail();
    // This range also keeps the shifts below within 64 bits.
    if (width < 1 || width > 56) fail();
    uint64 word;
    memcpy(&word, at, 8);
    word &= (1ull << width) - 1;
    // Sign extension: type 68 is 4 bits signed, so 14 (binary 1110) has its top bit set and
    // becomes -2.
    if ((type & 0xC0) == 64 && (word >> (width - 1)) & 1) return (long double)(int64)(word | ~((1ull << width) - 1));
    return (long double)word;
  }

  void run(const std::string &text) {
    set_default_duration();
    // The extra pass at text.size() carries out the last command, which has no following character
    // to end it.
    for (size_t i = 0; i <= text.size(); i++) {
      bool end = i == text.size();
      uint8 c = end ? 0 : (uint8)text[i];
      if (c >= 'a' && c <= 'z') c -= 32;
      // Spaces are dropped even inside a number, so "L1 6" is L16.
      if (c == ' ') continue;
      // The three bytes after "=" are binary and may look like letters or digits, so they are
      // skipped here before the parser sees them.
      if (c == '=') {
        if (dots || number_kind != NO_NUMBER || text.size() - i - 1 < 3) fail();
        long double v = variable_value((const uint8 *)text.data() + i + 1);
        // Written as a negated range so that NaN fails too.
        if (!(v >= -2147483648.0L && v <= 2147483647.0L)) fail();
        number = (int64)nearbyintl(v);
        number_kind = VALUE;
        i += 3;
        continue;
      }
      if (c >= '0' && c <= '9') {
        if (dots || number_kind == VALUE) fail();
        // Growth stops past 10^12, which prevents overflow; such a number is beyond every
        // command's range anyway.
        if (number < 1000000000000ll) number = number * 10 + (c - '0');
        number_kind = DIGITS;
        continue;
      }
      if (c == '.') {
        if (pending != NOTE && pending != CMD_N && pending != CMD_P) fail();
        dots++;
        continue;
      }
      if (pending == NOTE && (c == '+' || c == '#' || c == '-')) {
        // One sign per note, and it must come before the length.
        if (accidental || number_kind != NO_NUMBER) fail();
        note += c == '-' ? -1 : 1;
        accidental = true;
        continue;
      }
      // Saved first, because carry_out resets `pending`.
      bool was_m = pending == CMD_M;
      if (was_m && number_kind != NO_NUMBER) fail();  // M takes no number
      carry_out(c);
      if (was_m) {
        // The character is used up as the M letter. At the end of the text it is 0, so a lone M
        // fails.
        subcommand(c);
        continue;
      }
      if (end || c == ',') continue;
      static const int32 letter_value[] = {9, 11, 0, 2, 4, 5, 7};  // A to G
      if (c >= 'A' && c <= 'G') {
        pending = NOTE;
        // Semitones from the 440 Hz A: C in octave 4 is 0 + 48 - 33 = 15, about 1046.5 Hz.
        note = letter_value[c - 'A'] + 12 * play_octave - 33;
        accidental = false;
        continue;
      }
      switch (c) {
        case 'L': pending = CMD_L; break;
        case 'M': pending = CMD_M; break;
        case 'N': pending = CMD_N; break;
        case 'O': pending = CMD_O; break;
        case 'T': pending = CMD_T; break;
        case 'P': pending = CMD_P; break;
        case 'V': pending = CMD_V; break;
        case '<':
          // At the lowest or highest octave the step is ignored without an error.
          if (play_octave > 0) play_octave--;
          break;
        case '>':
          if (play_octave < 6) play_octave++;
          break;
        default: fail();
      }
    }
    // queue_buffer stands first because it must run in background mode too.
    if (queue_buffer() && play_background == 0) queue_marker();
  }
};

}  // namespace

void sub_play(vxs *commands) {
  std::string text = io_take_bytes(commands);
  sound_guard g(sound_lock);
  audio_start();
  if (new_error) return;
  play_notes_prune();
  play_call call;
  try {
    call.run(text);
  } catch (const play_error &) {
    error(5);
  }
}

// The notes queued by PLAY that have not started yet.
int32 func_play(int32 n) {
  sound_guard g(sound_lock);
  // Closed handles must go first, since sound_playing raises error 5 for them.
  play_notes_prune();
  int32 left = 0;
  for (const auto &q : play_notes) {
    bool waiting = false;
    // A handle still in the ring has not begun, so all its starts count.
    for (int32 i = tone_queue.read; i != tone_queue.write && !waiting; i = (i + 1) % TONE_QUEUE_SLOTS)
      waiting = tone_queue.slot[i] == q.handle;
    if (waiting) {
      left += (int32)q.starts.size();
    } else if (sound_playing(q.handle)) {
      double ms = sound_position(q.handle) * 1000;
      // With starts at 0, 500 and 1000 ms and 600 ms played, one note is left.
      for (uint32 start : q.starts) left += start > ms;
    }
  }
  return left;
}
