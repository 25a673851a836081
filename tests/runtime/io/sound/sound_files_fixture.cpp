// Good sound files for the loaders' tests (see sound_files.h).
#include "sound_files.h"
#include <FLAC/stream_encoder.h>
#include <vorbis/vorbisenc.h>
#include <cmath>
#include <vector>
#include "support/media_bytes.h"

namespace {

// Wraps a format body and sample data as a WAVE file. Each length field counts only what follows
// it, so the pieces are built first and measured afterwards.
std::string riff(const std::string &format, const std::string &data) {
  std::string body =
      "WAVEfmt " + le_bytes((uint32_t)format.size(), 4) + format + "data" + le_bytes((uint32_t)data.size(), 4) + data;
  // The RIFF length leaves out its own eight bytes: with a 16-byte format and 100 bytes of data it
  // is 4 + 8 + 16 + 8 + 100 = 136, in a file of 144 bytes.
  return "RIFF" + le_bytes((uint32_t)body.size(), 4) + body;
}

// An IFF chunk, padded to an even length.
std::string iff_chunk(const char *id, const std::string &body) {
  // The length field holds the unpadded size. The pad byte is outside it, but an enclosing FORM
  // has to count it.
  return id + be_bytes((uint32_t)body.size(), 4) + body + std::string(body.size() % 2, '\0');
}

// The 80-bit extended number of a rate (a whole number from 1 up).
std::string extended(uint32_t rate) {
  // Finds the highest set bit. A rate of 0 has none, so the loop would run on to a negative shift.
  int exponent = 31;
  while (!(rate >> exponent)) exponent--;
  // The format stores its leading 1 explicitly, so the top bit of the rate moves to bit 63. For
  // 44,100 the highest bit is 15: the exponent field is 16383 + 15 = 16398 and the mantissa is
  // 44,100 shifted left by 48.
  uint64_t mantissa = (uint64_t)rate << (63 - exponent);
  return be_bytes(16383 + exponent, 2) + be_bytes((uint32_t)(mantissa >> 32), 4) + be_bytes((uint32_t)mantissa, 4);
}

// A sine of about 90 samples per period, within 8,000 either way. Shifted right by 8 it gives
// signed 8-bit values from -32 to 31.
int16_t wave(size_t i) { return (int16_t)(8000 * std::sin(i * 0.07)); }

}  // namespace

// The cast keeps the low eight bits, so offset 37 holds 259 - 256 = 3, and the pattern repeats
// after 256 bytes.
std::string ramp(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; i++) s[i] = (char)(i * 7);
  return s;
}

std::string wav_pcm(uint32_t channels, uint32_t rate, uint32_t bits, uint32_t frames) {
  // Bytes per frame over all channels: 16-bit stereo gives 4, and at 44,100 Hz a byte rate of
  // 176,400.
  uint32_t align = channels * bits / 8;
  std::string format = le_bytes(1, 2) + le_bytes(channels, 2) + le_bytes(rate, 4) + le_bytes(rate * align, 4) +
                       le_bytes(align, 2) + le_bytes(bits, 2);
  return riff(format, ramp((size_t)frames * align));
}

// Each IMA block opens with sample, step index, 0 for each channel.
std::string wav_ima(uint32_t channels, uint32_t blocks) {
  // The 4-byte header of a channel holds one whole sample and the other 252 bytes hold two 4-bit
  // codes each, so a block has 252 * 2 + 1 = 505 frames, whatever the channel count.
  uint32_t align = 256 * channels, per_block = (align - 4 * channels) * 8 / (4 * channels) + 1;
  std::string format = le_bytes(0x11, 2) + le_bytes(channels, 2) + le_bytes(22050, 4) +
                       le_bytes(22050 * align / per_block, 4) + le_bytes(align, 2) + le_bytes(4, 2) + le_bytes(2, 2) +
                       le_bytes(per_block, 2);
  std::string data;
  for (uint32_t b = 0; b < blocks; b++) {
    // The step index differs by channel (20, then 21), so the channels decode differently even
    // from equal codes.
    for (uint32_t c = 0; c < channels; c++) data += le_bytes(0, 2) + le_bytes(20 + c, 1) + le_bytes(0, 1);
    data += ramp(align - 4 * channels);
  }
  return riff(format, data);
}

// MS ADPCM with its seven standard coefficient pairs; each block opens with a
// predictor per channel, then deltas and two samples per channel.
std::string wav_ms(uint32_t channels, uint32_t blocks) {
  // The format chunk carries this table, and the first bytes of a block select a pair from it by
  // index.
  static const int16_t pairs[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
  // Seven header bytes per channel hold two whole samples, which leaves 249 bytes of 4-bit codes:
  // 249 * 2 + 2 = 500 frames.
  uint32_t align = 256 * channels, per_block = (align - 7 * channels) * 8 / (4 * channels) + 2;
  // The extra size of 32 covers the frames per block (2), the pair count (2) and seven pairs of 4
  // bytes. It must change with the table.
  std::string format = le_bytes(2, 2) + le_bytes(channels, 2) + le_bytes(22050, 4) +
                       le_bytes(22050 * align / per_block, 4) + le_bytes(align, 2) + le_bytes(4, 2) + le_bytes(32, 2) +
                       le_bytes(per_block, 2) + le_bytes(7, 2);
  for (auto &p : pairs) format += le_bytes((uint16_t)p[0], 2) + le_bytes((uint16_t)p[1], 2);
  std::string data;
  for (uint32_t b = 0; b < blocks; b++) {
    // The remainder keeps the index inside the seven pairs, and seven blocks or more use every
    // pair.
    for (uint32_t c = 0; c < channels; c++) data += (char)(b % 7);
    for (uint32_t c = 0; c < channels; c++) data += le_bytes(16, 2);
    data += std::string(4 * channels, '\0') + ramp(align - 7 * channels);
  }
  return riff(format, data);
}

std::string mp3_frames(int n) {
  // The frame length is 144 * 128,000 / 44,100 rounded down, without padding: 4 header bytes and
  // 413 zeros. Zeroed side information declares no coded data, hence the silence.
  std::string frame = std::string("\xFF\xFB\x90\x64", 4) + std::string(413, '\0'), s;
  for (int i = 0; i < n; i++) s += frame;
  return s;
}

std::string midi_file() {
  // Appends the end-of-track event, whose four bytes the length includes. The explicit string
  // length is needed because the event starts and ends with a zero byte.
  auto track = [](const std::string &events) {
    return "MTrk" + be_bytes((uint32_t)events.size() + 4, 4) + events + std::string("\0\xFF\x2F\0", 4);
  };
  std::string notes;
  // Each note starts at once and ends 0x60 = 96 ticks later. With 96 ticks to the quarter and
  // 500,000 microseconds per quarter from the tempo track, a note lasts half a second and the
  // eight last four.
  for (int i = 0; i < 8; i++)
    notes += std::string{'\0', '\x90', (char)(60 + i), 100} + std::string{'\x60', '\x80', (char)(60 + i), 0};
  return "MThd" + be_bytes(6, 4) + be_bytes(1, 2) + be_bytes(2, 2) + be_bytes(96, 2) +
         track(std::string("\0\xFF\x51\x03\x07\xA1\x20", 7)) + track(notes);
}

std::string aiff_pcm(uint32_t channels, uint32_t rate, uint32_t bits, uint32_t frames) {
  std::string common = be_bytes(channels, 2) + be_bytes(frames, 4) + be_bytes(bits, 2) + extended(rate);
  // SSND data opens with an offset and a block size, both zero, so samples follow directly.
  std::string data = be_bytes(0, 4) + be_bytes(0, 4);
  for (size_t i = 0; i < (size_t)frames * channels; i++)
    data += bits == 8 ? std::string(1, (char)(wave(i) >> 8)) : be_bytes((uint16_t)wave(i), 2);
  // Counts the form type (4), the COMM chunk (8 + 18), the SSND header (8), its data and the pad
  // byte. Three 8-bit mono frames make 11 data bytes and a total of 50.
  return "FORM" + be_bytes(4 + 26 + 8 + (uint32_t)data.size() + data.size() % 2, 4) + "AIFF" +
         iff_chunk("COMM", common) + iff_chunk("SSND", data);
}

std::string svx_file(uint32_t rate, uint32_t frames) {
  // All frames belong to the one-shot part and none to the repeat. The rate has a two-byte field,
  // so it must not exceed 65,535.
  std::string header = be_bytes(frames, 4) + be_bytes(0, 4) + be_bytes(32, 4) + be_bytes(rate, 2) + std::string{1, 0} +
                       be_bytes(0x10000, 4);
  std::string body;
  for (size_t i = 0; i < frames; i++) body += (char)(wave(i) >> 8);
  std::string chunks = iff_chunk("VHDR", header) + iff_chunk("BODY", body);
  return "FORM" + be_bytes(4 + (uint32_t)chunks.size(), 4) + "8SVX" + chunks;
}

std::string voc_file(bool sixteen_bit_stereo, uint32_t frames) {
  // The head is 26 bytes long, which is also the offset of the first block that it states. The
  // last word is a check on the version: ~0x10A + 0x1234 in 16 bits gives 0x1129.
  std::string head =
      std::string("Creative Voice File\x1A", 20) + le_bytes(26, 2) + le_bytes(0x10A, 2) + le_bytes(0x1129, 2);
  std::string data;
  if (!sixteen_bit_stereo) {
    // Samples here are unsigned around 128, so the values run from 96 to 159.
    for (size_t i = 0; i < frames; i++) data += (char)(128 + (wave(i) >> 8));
    // The length covers the rate byte, the codec byte and the samples. The rate byte is 256 - 90 =
    // 166, which a reader turns back into 1,000,000 / 90 = 11,111 Hz, not exactly 11,025.
    return head + '\1' + le_bytes(2 + (uint32_t)data.size(), 3) + (char)(256 - 1000000 / 11025) + '\0' + data + '\0';
  }
  for (size_t i = 0; i < (size_t)frames * 2; i++) data += le_bytes((uint16_t)wave(i), 2);
  // The 12 extra bytes are rate (4), bits (1), channels (1), codec (2) and four reserved zeros. A
  // zero byte then ends the block list.
  return head + '\x09' + le_bytes(12 + (uint32_t)data.size(), 3) + le_bytes(22050, 4) + '\x10' + '\2' + le_bytes(4, 2) +
         std::string(4, '\0') + data + '\0';
}

std::string ogg_vorbis(uint32_t channels, uint32_t rate, uint32_t frames) {
  vorbis_info info;
  vorbis_info_init(&info);
  vorbis_encode_init_vbr(&info, (long)channels, (long)rate, 0.0f);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 5);
  std::string out;
  ogg_page page;
  // Moves finished pages to the output. Without flush only full pages come out; with it the
  // remaining packets are forced into a page. The bytes are copied at once because the page points
  // into the stream's own buffers.
  auto take = [&](bool flush) {
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page))
      out +=
          std::string((const char *)page.header, page.header_len) + std::string((const char *)page.body, page.body_len);
  };
  ogg_packet id, notes, setup;
  vorbis_analysis_headerout(&dsp, &comment, &id, &notes, &setup);
  ogg_stream_packetin(&stream, &id);
  ogg_stream_packetin(&stream, &notes);
  ogg_stream_packetin(&stream, &setup);
  // Vorbis audio must begin on a new page, so the three header packets are flushed before any
  // audio is added.
  take(true);
  // Runs once more after the last frame: for 2,000 frames n is 1024, 976 and then 0.
  for (uint32_t done = 0; done <= frames;) {
    uint32_t n = std::min<uint32_t>(1024, frames - done);
    if (n) {
      float **buffer = vorbis_analysis_buffer(&dsp, (int)n);
      for (uint32_t i = 0; i < n; i++)
        for (uint32_t c = 0; c < channels; c++) buffer[c][i] = wave(done + i + c * 5) / 32768.0f;
    }
    // Writing 0 frames marks the end of the stream, which lets the encoder give out its last
    // blocks. The step of 1 on the next line then ends the loop.
    vorbis_analysis_wrote(&dsp, (int)n);
    done += n ? n : 1;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        take(false);
      }
    }
  }
  take(true);
  // Cleared from user to used: the block refers to the DSP state, and that to the info.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

std::string ogg_resealed(std::string bytes) {
  for (size_t at = 0; at + 27 <= bytes.size() && !bytes.compare(at, 4, "OggS");) {
    // A page header is 27 bytes plus one length byte per segment, and those bytes add up to the
    // body. Segments of 255 and 10 give a header of 29, a body of 265 and the next page 294 bytes
    // on.
    size_t segments = (unsigned char)bytes[at + 26], header = 27 + segments, body = 0;
    if (at + header > bytes.size()) break;
    for (size_t i = 0; i < segments; i++) body += (unsigned char)bytes[at + 27 + i];
    // A page cut short ends the walk and keeps its bytes and CRC as they are.
    if (at + header + body > bytes.size()) break;
    ogg_page page;
    page.header = (unsigned char *)&bytes[at];
    page.header_len = (long)header;
    page.body = (unsigned char *)&bytes[at + header];
    page.body_len = (long)body;
    // Writes the new CRC through the header pointer, straight into the string.
    ogg_page_checksum_set(&page);
    at += header + body;
  }
  return bytes;
}

std::string flac_file(uint32_t channels, uint32_t rate, uint32_t bits, uint32_t frames) {
  FLAC__StreamEncoder *encoder = FLAC__stream_encoder_new();
  FLAC__stream_encoder_set_channels(encoder, channels);
  FLAC__stream_encoder_set_sample_rate(encoder, rate);
  FLAC__stream_encoder_set_bits_per_sample(encoder, bits);
  FLAC__stream_encoder_set_blocksize(encoder, 1152);
  // No seek callback is given below, so the encoder cannot go back to fill in the stream header.
  // The length in it is this estimate, which therefore has to be the exact frame count.
  FLAC__stream_encoder_set_total_samples_estimate(encoder, frames);
  std::string out;
  auto write = [](const FLAC__StreamEncoder *, const FLAC__byte buffer[], size_t bytes, uint32_t, uint32_t,
                  void *client) {
    static_cast<std::string *>(client)->append((const char *)buffer, bytes);
    return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
  };
  // The write callback has no captures and reaches the output through the client pointer, so out
  // must live until the encoder finishes.
  FLAC__stream_encoder_init_stream(encoder, write, nullptr, nullptr, nullptr, &out);
  std::vector<FLAC__int32> samples((size_t)frames * channels);
  // Scales the 16-bit wave to the sample width: at 8 bits it is shifted down by 8, at 24 bits
  // multiplied by 256, to 2,048,000 at most.
  for (size_t i = 0; i < samples.size(); i++)
    samples[i] = bits <= 16 ? wave(i) >> (16 - bits) : wave(i) * (FLAC__int32(1) << (bits - 16));
  FLAC__stream_encoder_process_interleaved(encoder, samples.data(), frames);
  // Encodes the last block, which may be shorter than 1152 frames, so it must come before the
  // output is returned.
  FLAC__stream_encoder_finish(encoder);
  FLAC__stream_encoder_delete(encoder);
  return out;
}

std::string mod_file() {
  // Lengths in the header are in 16-bit words, so the sample is 1,024 bytes long.
  const uint32_t sample_words = 512;
  std::string song = std::string(20, 'z');
  // The format has a fixed table of 31 entries of 30 bytes. The first is at full volume and loops
  // over its whole length; the others are empty but must be there to keep later offsets right.
  for (int s = 0; s < 31; s++) {
    std::string name(22, '\0');
    if (!s) song += name + be_bytes(sample_words, 2) + '\0' + '\x40' + be_bytes(0, 2) + be_bytes(sample_words, 2);
    else song += name + be_bytes(0, 2) + '\0' + '\0' + be_bytes(0, 2) + be_bytes(1, 2);
  }
  // One position is played, and all 128 order entries name pattern 0. The tag then ends at byte
  // 1,084, where the pattern starts.
  song += std::string{1, 127} + std::string(128, '\0') + "M.K.";
  for (int row = 0; row < 64; row++)
    for (int channel = 0; channel < 4; channel++) {
      // One channel has a note in each row, moving right row by row. Row 5 plays on channel 1 with
      // period 428 - 80 = 348, stored as 01 5C; 0x10 in the third byte selects sample 1.
      uint32_t period = row % 4 == channel ? 428 - 16 * (row % 8) : 0;
      song += std::string{(char)(period >> 8), (char)(period & 255), (char)(period ? 0x10 : 0), 0};
    }
  for (size_t i = 0; i < 2 * sample_words; i++) song += (char)(wave(i) >> 8);
  return song;
}
