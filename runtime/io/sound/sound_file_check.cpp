// What a sound file must hold before _SNDOPEN hands it to a decoder. The WAV
// and MPEG audio decoders behind the mixer trust their headers: a channel count
// or rate of 0, a chunk larger than the file or ADPCM block fields that do not
// agree crash them or make them loop. The MIDI stream takes any bytes named
// .mid for a song. A file that fails these checks fails to load, as one the
// decoder refuses does.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "runtime/io/sound/sound_state.h"
#include "runtime/io/media_file.h"

namespace {

enum { WAV_PCM = 1, WAV_MS_ADPCM = 2, WAV_IMA_ADPCM = 0x11 };

// Rates the device conversion handles; the decoders fault outside them.
constexpr uint32 lowest_rate = 1000, highest_rate = 1000000;
// A sound loaded whole is converted to the device format in one buffer, whose
// size the mixer keeps in a 32-bit int.
constexpr uint64 converted_limit = uint64(1) << 31;

struct wav_format {
  uint32 tag, channels, rate, block_align, bits, samples_per_block = 0, coefficients = 0;
  uint64 size;  // of the fmt chunk
};

bool format_read(const media_file &f, uint64 at, uint64 size, wav_format *w) {
  if (size < 16) return false;
  w->tag = f.le16(at), w->channels = f.le16(at + 2), w->rate = f.le32(at + 4);
  w->block_align = f.le16(at + 12), w->bits = f.le16(at + 14), w->size = size;
  if (size >= 20) w->samples_per_block = f.le16(at + 18);
  if (size >= 22) w->coefficients = f.le16(at + 20);
  return true;
}

bool format_fits(const wav_format &w) {
  if (w.channels < 1 || w.rate < lowest_rate || w.rate > highest_rate) return false;
  if (w.tag == WAV_PCM) return w.bits == 8 || w.bits == 16;
  if (w.tag != WAV_MS_ADPCM && w.tag != WAV_IMA_ADPCM) return false;
  // ADPCM: 4-bit samples in blocks, each opening with a header per channel.
  uint32 ch = w.channels, align = w.block_align;
  if (ch > 2 || w.bits != 4) return false;
  if (w.tag == WAV_IMA_ADPCM)
    return w.size >= 20 && align >= 8 * ch && (align - 4 * ch) % (4 * ch) == 0 &&
           w.samples_per_block == (align - 4 * ch) * 8 / (4 * ch) + 1;
  return w.size >= 50 && w.coefficients == 7 && align >= 7 * ch &&
         w.samples_per_block == (align - 7 * ch) * 8 / (4 * ch) + 2;
}

// Each ADPCM block's header names a step index (IMA, at most 88) or one of the
// seven predictors (MS) that the decoder looks up in its tables.
bool blocks_fit(const media_file &f, const wav_format &w, uint64 at, uint64 size) {
  uint64 align = w.block_align;
  if (!size || size % align) return false;
  std::vector<uint8> slab;
  uint64 per_slab = (uint64(1) << 20) / align + 1;
  for (uint64 block = 0; block < size / align; block += per_slab) {
    uint64 count = std::min(per_slab, size / align - block);
    slab.resize(count * align);
    if (!f.read(at + block * align, slab.data(), slab.size())) return false;
    for (uint64 b = 0; b < count; b++)
      for (uint32 c = 0; c < w.channels; c++) {
        const uint8 *h = slab.data() + b * align;
        if (w.tag == WAV_IMA_ADPCM ? h[4 * c + 2] > 88 : h[c] >= 7) return false;
      }
  }
  return true;
}

// The size of the sound once decoded and converted to 22,050 Hz 16-bit stereo,
// with the slack the conversion asks for (powers of two for each rate doubling).
uint64 converted_size(const wav_format &w, uint64 data) {
  uint64 decoded = data;
  if (w.tag != WAV_PCM) decoded = data / w.block_align * w.samples_per_block * w.channels * 2;
  uint64 factor = 2;
  if (w.bits == 8) factor *= 2;
  if (w.channels == 1) factor *= 2;
  for (uint64 rate = w.rate; rate < SOUND_RATE; rate *= 2) factor *= 2;
  return decoded > converted_limit ? converted_limit : decoded * factor;
}

// RIFF WAVE: the chunks up to the sound data lie inside the file, each format
// chunk on the way holds fields the decoders take, and the data fits its format.
bool wav_fits(const media_file &f, bool whole) {
  wav_format w = {};
  bool have_format = false;
  for (uint64 at = 12;;) {
    if (!f.fits(at, 8)) return false;  // no data chunk
    char id[4];
    f.read(at, id, 4);
    uint64 size = f.le32(at + 4), body = at + 8;
    if (!f.fits(body, size)) return false;
    if (!memcmp(id, "fmt ", 4)) {
      if (!format_read(f, body, size, &w) || !format_fits(w)) return false;
      have_format = true;
    } else if (!memcmp(id, "data", 4)) {
      if (!have_format) return false;
      if (w.tag != WAV_PCM && !blocks_fit(f, w, body, size)) return false;
      return !whole || converted_size(w, size) < converted_limit;
    }
    at = body + size;
  }
}

// MPEG audio frame headers (layers I to III, MPEG 1, 2 and 2.5).
struct mpeg_frame {
  uint32 version, layer, rate;  // version 3 = MPEG 1, 2 = MPEG 2, 0 = MPEG 2.5
  uint64 length;                // 0 for a free-format frame
};

bool mpeg_header(const uint8 *h, mpeg_frame *m) {
  if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return false;
  uint32 version = h[1] >> 3 & 3, layer = 4 - (h[1] >> 1 & 3), bitrate_index = h[2] >> 4, rate_index = h[2] >> 2 & 3,
         padding = h[2] >> 1 & 1;
  if (version == 1 || layer == 4 || bitrate_index == 15 || rate_index == 3 || (h[3] & 3) == 2) return false;
  static const uint32 rates[3] = {44100, 48000, 32000};
  static const uint16 kbps[2][3][15] = {{{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
                                         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
                                         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
                                        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
                                         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
                                         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
  uint32 rate = rates[rate_index] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
  uint64 bitrate = (uint64)kbps[version == 3 ? 0 : 1][layer - 1][bitrate_index] * 1000;
  m->version = version, m->layer = layer, m->rate = rate;
  if (layer == 1) m->length = (12 * bitrate / rate + padding) * 4;
  else m->length = (layer == 3 && version != 3 ? 72 : 144) * bitrate / rate + padding;
  return true;
}

// An MPEG audio stream: after an ID3v2 tag, within the first 64 KiB, a frame
// header whose frame is followed by another like it (or by the end of the file).
bool mpeg_fits(const media_file &f) {
  uint64 start = 0;
  uint8 tag[10];
  if (f.read(0, tag, 10) && !memcmp(tag, "ID3", 3))
    start = 10 + ((uint64)(tag[6] & 127) << 21 | (uint64)(tag[7] & 127) << 14 | (tag[8] & 127) << 7 | (tag[9] & 127));
  uint64 window = std::min<uint64>(f.size() > start ? f.size() - start : 0, 65536);
  std::vector<uint8> bytes(window);
  if (!window || !f.read(start, bytes.data(), window)) return false;
  for (uint64 i = 0; i + 4 <= window; i++) {
    mpeg_frame a, b;
    if (!mpeg_header(&bytes[i], &a)) continue;
    if (!a.length) return true;  // free format: no length to follow
    uint64 next = start + i + a.length;
    if (next == f.size()) return true;
    uint8 h[4];
    if (f.read(next, h, 4) && mpeg_header(h, &b) && b.version == a.version && b.layer == a.layer && b.rate == a.rate)
      return true;
  }
  return false;
}

// Standard MIDI: the MThd header (format 0 to 2, at least one track, a time
// division), then each track's chunk inside the file; a RIFF RMID file wraps
// the same in its data chunk.
bool midi_fits(const media_file &f) {
  char id[4];
  uint64 start = 0;
  if (f.read(0, id, 4) && !memcmp(id, "RIFF", 4)) start = 20;
  if (!f.read(start, id, 4) || memcmp(id, "MThd", 4)) return false;
  uint64 length = f.be32(start + 4);
  uint32 format = f.be16(start + 8), tracks = f.be16(start + 10), division = f.be16(start + 12);
  if (length < 6 || !f.fits(start + 8, length) || format > 2 || !tracks || !division) return false;
  uint64 at = start + 8 + length;
  for (uint32 found = 0; found < tracks;) {
    if (!f.read(at, id, 4) || !f.fits(at, 8)) return false;
    uint64 size = f.be32(at + 4);
    if (!f.fits(at + 8, size)) return false;
    if (!memcmp(id, "MTrk", 4)) found++;
    at += 8 + size;
  }
  return true;
}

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

}  // namespace

// whole: the file is loaded into memory and converted at once (a SYNC handle or
// the LEN measure); otherwise it is streamed, and its type follows the mixer's
// choice for streams: the name's extension first, then the first bytes.
bool sound_file_fits(const std::string &path, bool whole) {
  media_file f(path);
  if (!f.open()) return true;  // left to the decoder, which cannot open it either
  if (!f.size()) return false;
  uint8 head[12] = {};
  f.read(0, head, std::min<uint64>(f.size(), 12));
  bool wav = !memcmp(head, "RIFF", 4) && !memcmp(head + 8, "WAVE", 4);
  if (!whole) {
    if (name_ends_in(path, {"MP3", "MPG", "MPEG", "MAD"})) return mpeg_fits(f);
    if (name_ends_in(path, {"MID", "MIDI", "KAR"})) return midi_fits(f);
    static const char *const others[] = {"WAV", "OGG", "FLAC"};
    bool named = false;
    for (const char *e : others) named = named || name_ends_in(path, {e});
    if (!named && !wav && (!memcmp(head, "ID3", 3) || (head[0] == 0xFF && (head[1] & 0xE0) == 0xE0)))
      return mpeg_fits(f);
    if (!named && (!memcmp(head, "MThd", 4) || (!memcmp(head, "RIFF", 4) && !memcmp(head + 8, "RMID", 4))))
      return midi_fits(f);
  }
  return wav ? wav_fits(f, whole) : true;
}
