// The checks of sound files of samples in chunks or blocks: RIFF WAVE (PCM and
// ADPCM), AIFF and 8SVX, Creative Voice.
#include <algorithm>
#include <cstring>
#include <vector>
#include "runtime/io/sound/sound_check_internal.h"

namespace {

enum { WAV_PCM = 1, WAV_MS_ADPCM = 2, WAV_IMA_ADPCM = 0x11 };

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
  if (w.channels < 1 || !sound_rate_fits(w.rate)) return false;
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

// The bytes of 16-bit samples that ADPCM blocks decode to.
uint64 adpcm_decoded(const wav_format &w, uint64 data) {
  return data / w.block_align * w.samples_per_block * w.channels * 2;
}

}  // namespace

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
      if (w.tag == WAV_PCM) return !whole || sound_converted_fits(size, w.rate, w.bits, w.channels);
      return !whole || sound_converted_fits(adpcm_decoded(w, size), w.rate, 16, w.channels);
    }
    at = body + size;
  }
}

namespace {

// An IFF FORM's chunks, each padded to an even length, inside the file (up to
// the last that the file has room for the header of).
struct iff_chunk {
  uint64 at = 0, size = 0;  // of the body
  bool found = false;
};

bool iff_chunks(const media_file &f, const char *first, iff_chunk *a, const char *second, iff_chunk *b) {
  for (uint64 at = 12; f.fits(at, 8);) {
    char id[4];
    f.read(at, id, 4);
    uint64 size = f.be32(at + 4), body = at + 8;
    if (!f.fits(body, size)) return false;
    iff_chunk *c = !memcmp(id, first, 4) ? a : !memcmp(id, second, 4) ? b : nullptr;
    if (c && !c->found) c->at = body, c->size = size, c->found = true;
    at = body + size + (size & 1);
  }
  return a->found && b->found;
}

// An 80-bit extended number as a whole number; 0 when below 1 or above 2^31.
uint64 extended_value(const media_file &f, uint64 at) {
  uint32 exponent = f.be16(at);
  uint64 mantissa = (uint64)f.be32(at + 2) << 32 | f.be32(at + 6);
  if (exponent & 0x8000 || exponent < 16383 || exponent > 16383 + 31) return 0;
  return mantissa >> (63 - (exponent - 16383));
}

// AIFF: a COMM chunk of 8- or 16-bit samples at a rate the device takes, and an
// SSND chunk that holds the frames it names. 8SVX (loaded whole only): a VHDR
// of uncompressed samples at such a rate and a BODY.
bool iff_sound_fits(const media_file &f, bool whole) {
  char form[4];
  if (!f.read(8, form, 4)) return false;
  iff_chunk a, b;
  if (!memcmp(form, "AIFF", 4)) {
    if (!iff_chunks(f, "COMM", &a, "SSND", &b) || a.size < 18 || b.size < 8) return false;
    uint64 channels = f.be16(a.at), frames = f.be32(a.at + 2), bits = f.be16(a.at + 6);
    uint64 rate = extended_value(f, a.at + 8), offset = f.be32(b.at);
    if (!channels || (bits != 8 && bits != 16) || !sound_rate_fits(rate) || offset > b.size - 8) return false;
    uint64 bytes = frames * channels * (bits / 8);
    if (bytes > b.size - 8 - offset) return false;
    return !whole || sound_converted_fits(bytes, rate, (uint32)bits, (uint32)channels);
  }
  if (!whole || memcmp(form, "8SVX", 4)) return false;
  if (!iff_chunks(f, "VHDR", &a, "BODY", &b) || a.size < 20 || !b.size) return false;
  uint64 rate = f.be16(a.at + 12), compression = f.byte(a.at + 15);
  return compression == 0 && sound_rate_fits(rate) && sound_converted_fits(b.size, rate, 8, 1);
}

}  // namespace

bool aiff_fits(const media_file &f, bool whole) { return iff_sound_fits(f, whole); }

// Creative Voice: the signature, then blocks inside the file up to the end
// block or the end of the file. Each block of samples (and each silence) names
// a rate the device takes; the samples are 8-bit unsigned or 16-bit signed,
// mono or stereo.
bool voc_fits(const media_file &f) {
  static const char signature[] = "Creative Voice File\x1A";
  char head[20];
  if (!f.read(0, head, 20) || memcmp(head, signature, 20)) return false;
  uint64 at = f.le16(20), samples = 0, extended_rate = 0;
  uint32 first_bits = 0, first_channels = 0, first_rate = 0;
  if (at < 26) return false;
  while (at < f.size()) {
    uint32 type = f.byte(at);
    if (type == 0) break;
    if (!f.fits(at, 4)) return false;
    uint64 size = f.le32(at) >> 8, body = at + 4;
    if (!f.fits(body, size)) return false;
    uint64 rate = 0, bits = 8, channels = 1, bytes = 0;
    if (type == 1) {  // time constant, codec, samples
      if (size < 2 || f.byte(body + 1) != 0) return false;
      rate = extended_rate ? extended_rate : 1000000 / (256 - f.byte(body));
      bytes = size - 2;
    } else if (type == 3) {  // silence: length - 1, time constant
      if (size < 3) return false;
      rate = 1000000 / (256 - f.byte(body + 2)), bytes = (uint64)f.le16(body) + 1;
    } else if (type == 8) {  // the next block's rate and channels
      if (size < 4) return false;
      uint32 mode = f.byte(body + 3);
      if (f.byte(body + 2) != 0 || mode > 1) return false;
      extended_rate = 256000000 / (65536 - f.le16(body)) / (mode + 1);
      if (!sound_rate_fits(extended_rate)) return false;
    } else if (type == 9) {  // rate, bits, channels, codec, reserved, samples
      if (size < 12) return false;
      rate = f.le32(body), bits = f.byte(body + 4), channels = f.byte(body + 5);
      uint32 codec = f.le16(body + 6);
      if (!(bits == 8 && codec == 0) && !(bits == 16 && codec == 4)) return false;
      if (channels < 1 || channels > 2) return false;
      bytes = size - 12;
    } else if (type > 9) {
      return false;
    }
    if (type == 1 || type == 3 || type == 9) {
      if (!sound_rate_fits(rate)) return false;
      if (!first_rate) first_rate = (uint32)rate, first_bits = (uint32)bits, first_channels = (uint32)channels;
      samples += bytes;
      if (type == 1) extended_rate = 0;
    }
    at = body + size;
  }
  return first_rate && sound_converted_fits(samples, first_rate, first_bits, first_channels);
}
