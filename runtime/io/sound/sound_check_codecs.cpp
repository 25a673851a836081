// The checks of compressed sound streams: MPEG audio, FLAC and Ogg Vorbis.
#include <algorithm>
#include <cstring>
#include <vector>
#include "runtime/io/sound/sound_check_internal.h"

namespace {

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

// The bytes of an ID3v2 tag at the start of the file, which the MPEG and FLAC
// stream decoders pass over.
uint64 id3_length(const media_file &f) {
  uint8 tag[10];
  if (!f.read(0, tag, 10) || memcmp(tag, "ID3", 3)) return 0;
  return 10 + ((uint64)(tag[6] & 127) << 21 | (uint64)(tag[7] & 127) << 14 | (tag[8] & 127) << 7 | (tag[9] & 127));
}

// Where the coded sound ends: before an ID3v1 tag (128 bytes from "TAG") that
// closes the file, which the FLAC and Ogg decoders pass over, else at the end.
uint64 sound_end(const media_file &f) {
  char tag[3];
  return f.size() >= 128 && f.read(f.size() - 128, tag, 3) && !memcmp(tag, "TAG", 3) ? f.size() - 128 : f.size();
}

}  // namespace

// An MPEG audio stream: after an ID3v2 tag, within the first 64 KiB, a frame
// header whose frame is followed by another like it (or by the end of the file).
bool mpeg_fits(const media_file &f) {
  uint64 start = id3_length(f);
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

namespace {

struct flac_info {
  uint32 max_block, rate, channels, bits;
  uint64 samples;  // 0: not known
};

struct flac_frame {
  uint32 block, length;  // samples a channel; bytes of the header
  uint64 number;         // of the frame, or of its first sample
  bool variable;
};

uint32 crc8(const uint8 *p, uint32 n) {
  uint32 c = 0;
  for (uint32 i = 0; i < n; i++) {
    c ^= p[i];
    for (int k = 0; k < 8; k++) c = (c << 1 ^ (c & 0x80 ? 0x07 : 0)) & 0xFF;
  }
  return c;
}

struct crc16_table {
  uint16 v[256];
  crc16_table() {
    for (uint32 i = 0; i < 256; i++) {
      uint32 c = i << 8;
      for (int k = 0; k < 8; k++) c = (c << 1 ^ (c & 0x8000 ? 0x8005 : 0)) & 0xFFFF;
      v[i] = (uint16)c;
    }
  }
};

// A frame header at the offset whose CRC holds and whose channels, sample size
// and rate are the stream's.
bool flac_frame_at(const media_file &f, uint64 at, const flac_info &s, flac_frame *fr) {
  uint8 h[16] = {};
  uint64 n = std::min<uint64>(f.size() - std::min(at, f.size()), 16);
  if (n < 6 || !f.read(at, h, n) || h[0] != 0xFF || (h[1] & 0xFE) != 0xF8 || (h[3] & 1)) return false;
  uint32 block_code = h[2] >> 4, rate_code = h[2] & 15, channel_code = h[3] >> 4, size_code = h[3] >> 1 & 7;
  static const uint32 sizes[8] = {0, 8, 12, 0, 16, 20, 24, 32};
  static const uint32 rates[12] = {0, 88200, 176400, 192000, 8000, 16000, 22050, 24000, 32000, 44100, 48000, 96000};
  if (!block_code || rate_code == 15 || channel_code > 10 || size_code == 3) return false;
  if ((channel_code < 8 ? channel_code + 1 : 2) != s.channels || (size_code && sizes[size_code] != s.bits))
    return false;
  fr->variable = h[1] & 1;
  uint32 p = 4, extra = 0;
  uint64 number = h[4];
  if (number >= 0x80) {
    while (extra < 7 && (number << (extra + 1) & 0x80)) extra++;
    if (extra < 1 || extra > (fr->variable ? 6u : 5u)) return false;
    number &= 0x7F >> (extra + 1);
  }
  for (uint32 i = 0; i < extra; i++) {
    if ((h[5 + i] & 0xC0) != 0x80) return false;
    number = number << 6 | (h[5 + i] & 0x3F);
  }
  p = 5 + extra;
  if (block_code == 1) fr->block = 192;
  else if (block_code <= 5) fr->block = 576u << (block_code - 2);
  else if (block_code == 6) fr->block = h[p] + 1u, p += 1;
  else if (block_code == 7) fr->block = ((uint32)h[p] << 8 | h[p + 1]) + 1u, p += 2;
  else fr->block = 256u << (block_code - 8);
  uint32 rate = rate_code < 12 ? rates[rate_code] : 0;
  if (rate_code == 12) rate = h[p] * 1000u, p += 1;
  else if (rate_code == 13) rate = ((uint32)h[p] << 8 | h[p + 1]), p += 2;
  else if (rate_code == 14) rate = ((uint32)h[p] << 8 | h[p + 1]) * 10u, p += 2;
  if ((rate_code && rate != s.rate) || fr->block > s.max_block || p >= n || crc8(h, p) != h[p]) return false;
  fr->number = number, fr->length = p + 1;
  return true;
}

// The end of the frame that starts at the offset, where the bytes come in: the
// first place after its header where the CRC of the bytes before it closes the
// frame and the next frame (or the end of the sound) begins, and where the bytes
// then come in. 0 when there is none.
uint64 flac_frame_end(const media_file &f, media_stream &in, uint64 at, uint32 header, const flac_info &s, uint64 end) {
  static const crc16_table table;
  uint32 crc = 0, b, last[2] = {0, 0};
  uint64 pos = at;
  for (; pos < at + header + 2; pos++) {
    if (!in.next(&b)) return 0;
    if (pos >= at + 2) crc = (crc << 8 ^ table.v[(crc >> 8 ^ last[0]) & 255]) & 0xFFFF;
    last[0] = last[1], last[1] = b;
  }
  flac_frame next;
  for (;;) {
    // crc covers [at, pos - 2); last holds the two bytes before pos.
    if (crc == (last[0] << 8 | last[1]) && (pos == end || flac_frame_at(f, pos, s, &next))) return pos;
    if (pos == end || !in.next(&b)) return 0;
    crc = (crc << 8 ^ table.v[(crc >> 8 ^ last[0]) & 255]) & 0xFFFF;
    last[0] = last[1], last[1] = b, pos++;
  }
}

}  // namespace

// FLAC: the stream info block first (block sizes, rate, channels, sample size),
// every metadata block inside the file, and a frame of the stream after them.
// Loaded whole, into a buffer the size of the stream's sample count: 16-bit
// stereo, and the frames, read from one to the next by their CRCs, numbered in
// order and holding that count of samples.
bool flac_fits(const media_file &f, bool whole) {
  uint64 base = whole ? 0 : id3_length(f);  // streamed, after an ID3v2 tag
  uint8 h[5];
  if (!f.fits(base, 42) || !f.read(base, h, 5) || memcmp(h, "fLaC", 4) || (h[4] & 127) != 0 ||
      f.be32(base + 4) % (1 << 24) != 34)
    return false;
  flac_info s;
  uint32 min_block = f.be16(base + 8);
  s.max_block = f.be16(base + 10);
  uint64 packed = (uint64)f.be32(base + 18) << 32 | f.be32(base + 22);
  s.rate = (uint32)(packed >> 44), s.channels = (uint32)(packed >> 41 & 7) + 1,
  s.bits = (uint32)(packed >> 36 & 31) + 1;
  s.samples = packed & ((uint64(1) << 36) - 1);
  if (min_block < 16 || min_block > s.max_block || !sound_rate_fits(s.rate) || s.bits < 4) return false;
  uint64 at = base + 4;
  for (bool last = false; !last;) {
    if (!f.fits(at, 4)) return false;
    uint32 block = f.be32(at), type = block >> 24 & 127;
    last = block >> 31;
    if ((at > base + 4 && type == 0) || type == 127 || !f.fits(at + 4, block & 0xFFFFFF)) return false;
    at += 4 + (block & 0xFFFFFF);
  }
  flac_frame fr;
  if (!flac_frame_at(f, at, s, &fr)) return false;
  if (!whole) return true;
  if (s.channels != 2 || s.bits != 16 || !s.samples || !sound_converted_fits(s.samples * 4, s.rate, 16, 2))
    return false;
  media_stream in(f, at);
  uint64 sound = sound_end(f);
  for (uint64 samples = 0, frames = 0;; frames++) {
    if (!flac_frame_at(f, at, s, &fr) || fr.number != (fr.variable ? samples : frames)) return false;
    uint64 end = flac_frame_end(f, in, at, fr.length, s, sound);
    samples += fr.block;
    if (!end || samples > s.samples) return false;
    if (end == sound) return samples == s.samples;
    at = end;
  }
}

namespace {

struct crc32_table {
  uint32 v[256];
  crc32_table() {
    for (uint32 i = 0; i < 256; i++) {
      uint32 c = i << 24;
      for (int k = 0; k < 8; k++) c = c << 1 ^ (c & 0x80000000u ? 0x04C11DB7u : 0);
      v[i] = c;
    }
  }
};

struct ogg_page {
  uint64 granule, body, size;  // size: header and body
  uint32 serial, type;
};

// The page at the offset, where the bytes come in: its header, its segment
// table and body inside the file, and its CRC (over the page with the CRC field
// as zeros). The bytes then come in after the page.
bool ogg_page_at(media_stream &in, uint64 at, ogg_page *p) {
  static const crc32_table table;
  uint8 h[27 + 255];
  uint32 b, crc = 0;
  uint64 body = 0;
  for (uint32 i = 0; i < 27 || i < 27u + h[26]; i++) {
    if (!in.next(&b)) return false;
    h[i] = (uint8)b;
    if (i >= 27) body += b;
  }
  if (memcmp(h, "OggS", 4) || h[4] != 0) return false;
  uint32 header = 27 + h[26], stored = h[22] | h[23] << 8 | h[24] << 16 | (uint32)h[25] << 24;
  h[22] = h[23] = h[24] = h[25] = 0;
  for (uint32 i = 0; i < header; i++) crc = crc << 8 ^ table.v[(crc >> 24 ^ h[i]) & 255];
  for (uint64 i = 0; i < body; i++) {
    if (!in.next(&b)) return false;
    crc = crc << 8 ^ table.v[(crc >> 24 ^ b) & 255];
  }
  if (crc != stored) return false;
  p->granule = 0;
  for (int i = 13; i >= 6; i--) p->granule = p->granule << 8 | h[i];
  p->serial = h[14] | h[15] << 8 | h[16] << 16 | (uint32)h[17] << 24;
  p->type = h[5], p->body = at + header, p->size = header + body;
  return true;
}

}  // namespace

// Ogg Vorbis: a first page that opens the stream with the Vorbis identification
// header alone (channels, a rate the device takes, block sizes 64 to 8,192).
// Loaded whole: pages of that stream, each whole with its CRC, from one to the
// next up to the end of the sound, whose last position holds the sound's length.
bool ogg_fits(const media_file &f, bool whole) {
  ogg_page p;
  media_stream in(f, 0);
  if (!ogg_page_at(in, 0, &p) || p.type != 2 || p.size != 27 + 1 + 30) return false;
  uint8 id[30];
  if (!f.read(p.body, id, 30) || id[0] != 1 || memcmp(id + 1, "vorbis", 6) || f.le32(p.body + 7) != 0) return false;
  uint32 channels = id[11], rate = f.le32(p.body + 12), small = id[28] & 15, large = id[28] >> 4;
  if (!channels || !sound_rate_fits(rate) || small < 6 || large > 13 || small > large || !(id[29] & 1)) return false;
  if (!whole) return true;
  uint64 samples = 0;
  for (uint64 at = p.size, end = sound_end(f); at < end; at += p.size) {
    uint32 serial = p.serial;
    if (!ogg_page_at(in, at, &p) || p.serial != serial || (p.type & 2)) return false;
    if (p.granule != ~uint64(0)) samples = std::max(samples, p.granule);
  }
  return samples && samples < (uint64(1) << 40) && sound_converted_fits(samples * channels * 2, rate, 16, channels);
}
