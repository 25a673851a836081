// What a sound file must hold before _SNDOPEN hands it to a decoder. The decoders
// behind the mixer trust their headers: a channel count or rate of 0, a chunk
// larger than the file, a sample count smaller than the frames that follow, or
// block fields that do not agree crash them or make them loop, and the MIDI
// stream takes any bytes named .mid for a song. A file that fails these checks
// fails to load, as one the decoder refuses does.
#include <algorithm>
#include <cstring>
#include <string>
#include "runtime/io/sound/sound_check_internal.h"
#include "runtime/io/sound/sound_state.h"

namespace {

constexpr uint64 lowest_rate = 1000, highest_rate = 1000000;
// A sound loaded whole is converted to the device format in one buffer, whose
// size the mixer keeps in a 32-bit int.
constexpr uint64 converted_limit = uint64(1) << 31;

bool name_ends_in(const std::string &path, std::initializer_list<const char *> extensions) {
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return false;
  std::string ext = path.substr(dot + 1);
  for (char &c : ext)
    if (c >= 'a' && c <= 'z') c -= 32;
  for (const char *e : extensions)
    if (ext == e) return true;
  return false;
}

enum sound_kind { KIND_NONE, KIND_WAV, KIND_AIFF, KIND_VOC, KIND_MPEG, KIND_MIDI, KIND_OGG, KIND_FLAC, KIND_MOD };

// The decoder of a file loaded whole: its first four bytes name it.
sound_kind whole_kind(const uint8 *head) {
  if (!memcmp(head, "RIFF", 4) && !memcmp(head + 8, "WAVE", 4)) return KIND_WAV;
  if (!memcmp(head, "FORM", 4)) return KIND_AIFF;
  if (!memcmp(head, "OggS", 4)) return KIND_OGG;
  if (!memcmp(head, "fLaC", 4)) return KIND_FLAC;
  if (!memcmp(head, "Crea", 4)) return KIND_VOC;
  return KIND_NONE;
}

// The decoder of a stream: the name's extension first, then the first bytes;
// what none names is taken for a tracker module.
sound_kind stream_kind(const std::string &path, const uint8 *head) {
  bool riff_wave = !memcmp(head, "RIFF", 4) && !memcmp(head + 8, "WAVE", 4), form = !memcmp(head, "FORM", 4);
  if (name_ends_in(path, {"WAV"})) return riff_wave ? KIND_WAV : form ? KIND_AIFF : KIND_NONE;
  if (name_ends_in(path, {"MID", "MIDI", "KAR"})) return KIND_MIDI;
  if (name_ends_in(path, {"OGG"})) return KIND_OGG;
  if (name_ends_in(path, {"FLAC"})) return KIND_FLAC;
  if (name_ends_in(path, {"MP3", "MPG", "MPEG", "MAD"})) return KIND_MPEG;
  if (riff_wave) return KIND_WAV;
  if (form) return KIND_AIFF;
  if (!memcmp(head, "OggS", 4)) return KIND_OGG;
  if (!memcmp(head, "fLaC", 4)) return KIND_FLAC;
  if (!memcmp(head, "MThd", 4) || (!memcmp(head, "RIFF", 4) && !memcmp(head + 8, "RMID", 4))) return KIND_MIDI;
  if (!memcmp(head, "ID3", 3) || (head[0] == 0xFF && (head[1] & 0xE0) == 0xE0)) return KIND_MPEG;
  return KIND_MOD;
}

}  // namespace

bool sound_rate_fits(uint64 rate) { return rate >= lowest_rate && rate <= highest_rate; }

// The conversion to 22,050 Hz 16-bit stereo asks for slack: twice the size, and
// twice again for 8-bit or mono samples and for each doubling of the rate.
bool sound_converted_fits(uint64 decoded, uint64 rate, uint32 bits, uint32 channels) {
  if (decoded >= converted_limit) return false;
  uint64 factor = 2;
  if (bits <= 8) factor *= 2;
  if (channels == 1) factor *= 2;
  for (; rate < SOUND_RATE; rate *= 2) factor *= 2;
  return decoded * factor < converted_limit;
}

bool sound_file_fits(const std::string &path, bool whole) {
  media_file f(path);
  if (!f.open()) return true;  // left to the decoder, which cannot open it either
  // Every format's header is longer than the 12 bytes that tell them apart; the
  // decoders read a shorter file's missing bytes as if they were there.
  if (f.size() < 12) return false;
  uint8 head[12] = {};
  f.read(0, head, 12);
  switch (whole ? whole_kind(head) : stream_kind(path, head)) {
    case KIND_WAV: return wav_fits(f, whole);
    case KIND_AIFF: return aiff_fits(f, whole);
    case KIND_VOC: return voc_fits(f);
    case KIND_MPEG: return mpeg_fits(f);
    case KIND_MIDI: return midi_fits(f);
    case KIND_OGG: return ogg_fits(f, whole);
    case KIND_FLAC: return flac_fits(f, whole);
    case KIND_MOD: return mod_fits(f);
    case KIND_NONE: break;
  }
  return true;  // a decoder that refuses it
}
