// _SNDOPEN of damaged sound files on SDL_mixer with the dummy audio device: a
// header out of range, a chunk past the end, ADPCM blocks that disagree with
// their format, an MP3 stream without MPEG audio or a MIDI stream without its
// header and tracks gives 0; thousands of cut and
// changed copies of good files each give 0 or a handle within a second, with no
// crash, hang or double free.
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include "sound_fixture.h"
#include "support/media_bytes.h"
#include "support/temp_path.h"

namespace {

std::string riff(const std::string &format, const std::string &data) {
  std::string body =
      "WAVEfmt " + le_bytes((uint32)format.size(), 4) + format + "data" + le_bytes((uint32)data.size(), 4) + data;
  return "RIFF" + le_bytes((uint32)body.size(), 4) + body;
}

std::string ramp(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; i++) s[i] = (char)(i * 7);
  return s;
}

std::string wav_pcm(uint32 channels, uint32 rate, uint32 bits, uint32 frames) {
  uint32 align = channels * bits / 8;
  std::string format = le_bytes(1, 2) + le_bytes(channels, 2) + le_bytes(rate, 4) + le_bytes(rate * align, 4) +
                       le_bytes(align, 2) + le_bytes(bits, 2);
  return riff(format, ramp((size_t)frames * align));
}

// IMA ADPCM: 256-byte blocks per channel, each opening with sample, step index, 0.
std::string wav_ima(uint32 channels, uint32 blocks) {
  uint32 align = 256 * channels, per_block = (align - 4 * channels) * 8 / (4 * channels) + 1;
  std::string format = le_bytes(0x11, 2) + le_bytes(channels, 2) + le_bytes(22050, 4) +
                       le_bytes(22050 * align / per_block, 4) + le_bytes(align, 2) + le_bytes(4, 2) + le_bytes(2, 2) +
                       le_bytes(per_block, 2);
  std::string data;
  for (uint32 b = 0; b < blocks; b++) {
    for (uint32 c = 0; c < channels; c++) data += le_bytes(0, 2) + le_bytes(20 + c, 1) + le_bytes(0, 1);
    data += ramp(align - 4 * channels);
  }
  return riff(format, data);
}

// MS ADPCM with its seven standard coefficient pairs; each block opens with a
// predictor per channel, then deltas and two samples per channel.
std::string wav_ms(uint32 channels, uint32 blocks) {
  static const int16 pairs[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
  uint32 align = 256 * channels, per_block = (align - 7 * channels) * 8 / (4 * channels) + 2;
  std::string format = le_bytes(2, 2) + le_bytes(channels, 2) + le_bytes(22050, 4) +
                       le_bytes(22050 * align / per_block, 4) + le_bytes(align, 2) + le_bytes(4, 2) + le_bytes(32, 2) +
                       le_bytes(per_block, 2) + le_bytes(7, 2);
  for (auto &p : pairs) format += le_bytes((uint16)p[0], 2) + le_bytes((uint16)p[1], 2);
  std::string data;
  for (uint32 b = 0; b < blocks; b++) {
    for (uint32 c = 0; c < channels; c++) data += (char)(b % 7);
    for (uint32 c = 0; c < channels; c++) data += le_bytes(16, 2);
    data += std::string(4 * channels, '\0') + ramp(align - 7 * channels);
  }
  return riff(format, data);
}

// MPEG 1 layer III frames of silence at 128 kbit/s and 44,100 Hz (417 bytes each).
std::string mp3_frames(int n) {
  std::string frame = std::string("\xFF\xFB\x90\x64", 4) + std::string(413, '\0'), s;
  for (int i = 0; i < n; i++) s += frame;
  return s;
}

// A format-1 song: a tempo track, then a track of a few notes.
std::string midi_file() {
  auto track = [](const std::string &events) {
    return "MTrk" + be_bytes((uint32)events.size() + 4, 4) + events + std::string("\0\xFF\x2F\0", 4);
  };
  std::string notes;
  for (int i = 0; i < 8; i++)
    notes += std::string{'\0', '\x90', (char)(60 + i), 100} + std::string{'\x60', '\x80', (char)(60 + i), 0};
  return "MThd" + be_bytes(6, 4) + be_bytes(1, 2) + be_bytes(2, 2) + be_bytes(96, 2) +
         track(std::string("\0\xFF\x51\x03\x07\xA1\x20", 7)) + track(notes);
}

class DamagedSoundTest : public SoundTest {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    strings_init();
    new_error = 0;
    sound_mixer_install(sound_mixer_sdl());
  }
  // Opens the bytes as a new file named with the extension (a file emptied and
  // written again waits for its last write to reach the disk); closes what opened.
  uint32 open_bytes(const std::string &bytes, const std::string &extension, const std::string &requirements) {
    std::string path = test_temp_path(std::to_string(files++) + "." + extension);
    std::ofstream(path, std::ios::binary) << bytes;
    uint32 h = open(path, requirements);
    new_error = 0;
    if (h) sub__sndclose(h);
    new_error = 0;
    unlink(path.c_str());
    return h;
  }
  int files = 0;
};

}  // namespace

TEST_F(DamagedSoundTest, GoodFilesOpen) {
  const struct {
    const char *name, *extension;
    std::string bytes;
  } cases[] = {
      {"8-bit mono", "wav", wav_pcm(1, 11025, 8, 2000)},
      {"16-bit stereo", "wav", wav_pcm(2, 44100, 16, 2000)},
      {"8 kHz", "wav", wav_pcm(1, 8000, 16, 500)},
      {"six channels", "wav", wav_pcm(6, 48000, 16, 300)},
      {"IMA ADPCM mono", "wav", wav_ima(1, 3)},
      {"MS ADPCM stereo", "wav", wav_ms(2, 3)},
      {"MP3 stream", "mp3", mp3_frames(8)},
  };
  // The mixer loads a WAV file whole whatever its name, and streams PCM only;
  // it streams MP3 only.
  EXPECT_EQ(open_bytes(midi_file(), "mid", ""), 1u);
  EXPECT_EQ(open_bytes(midi_file(), "dat", ""), 1u);  // known by its header
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    bool mp3 = std::string(c.extension) == "mp3", pcm = c.bytes.compare(20, 2, std::string("\1\0", 2)) == 0;
    if (!mp3) {
      EXPECT_NE(open_bytes(c.bytes, c.extension, "SYNC"), 0u);
    }
    if (mp3 || pcm) {
      EXPECT_EQ(open_bytes(c.bytes, c.extension, ""), 1u);
    }
  }
}

TEST_F(DamagedSoundTest, DamagedHeadersGiveZero) {
  std::string pcm = wav_pcm(1, 11025, 8, 2000), ima = wav_ima(1, 3), ms = wav_ms(1, 3), midi = midi_file();
  auto with = [](std::string bytes, size_t at, uint32 value, int count) {
    put_le(bytes, at, value, count);
    return bytes;
  };
  auto with_be = [](std::string bytes, size_t at, uint32 value, int count) {
    put_be(bytes, at, value, count);
    return bytes;
  };
  const struct {
    const char *name, *extension;
    std::string bytes;
  } cases[] = {
      {"no channels", "wav", wav_pcm(0, 11025, 8, 100)},
      {"rate 0", "wav", wav_pcm(1, 0, 8, 100)},
      {"rate 1", "wav", wav_pcm(2, 1, 16, 100)},
      {"rate 100", "wav", wav_pcm(1, 100, 8, 300)},
      {"rate 8 MHz", "wav", wav_pcm(1, 8000000, 8, 300)},
      {"12-bit samples", "wav", wav_pcm(1, 11025, 12, 100)},
      {"data size huge", "wav", with(pcm, 40, 0xFFFFFFF0u, 4)},
      {"data past the end", "wav", with(pcm, 40, 2001, 4)},
      {"format chunk huge", "wav", with(pcm, 16, 0x7FFFFFFF, 4)},
      {"cut before the data", "wav", pcm.substr(0, 36)},
      {"cut in the data header", "wav", pcm.substr(0, 42)},
      {"unknown format", "wav", with(pcm, 20, 0x55, 2)},
      {"IMA block align 0", "wav", with(ima, 32, 0, 2)},
      {"IMA three channels", "wav", with(ima, 22, 3, 2)},
      {"IMA samples per block", "wav", with(ima, 38, 7, 2)},
      {"IMA step index 89", "wav", with(ima, 50, 89, 1)},
      {"IMA data not whole blocks", "wav", with(ima, 44, 256 * 3 - 1, 4).substr(0, ima.size() - 1)},
      {"MS eight coefficients", "wav", with(ms, 40, 8, 2)},
      {"MS predictor 7", "wav", with(ms, 78, 7, 1)},
      {"MS 8-bit samples", "wav", with(ms, 34, 8, 2)},
      {"empty mp3", "mp3", ""},
      {"text mp3", "mp3", std::string(1200, 'x')},
      {"noise mp3", "mp3", ramp(5000)},
      {"tag-only mp3", "mp3", std::string("ID3\3\0\0\0\0\0\x10", 10) + std::string(16, '\0')},
      {"noise mid", "mid", ramp(5000)},
      {"text midi", "midi", std::string(1200, 'x')},
      {"empty kar", "kar", ""},
      {"MIDI header cut", "mid", midi.substr(0, 12)},
      {"MIDI header of 4 bytes", "mid", with_be(midi, 4, 4, 4)},
      {"MIDI of format 3", "mid", with_be(midi, 8, 3, 2)},
      {"MIDI of no tracks", "mid", with_be(midi, 10, 0, 2)},
      {"MIDI of division 0", "mid", with_be(midi, 12, 0, 2)},
      {"MIDI of more tracks than it holds", "mid", with_be(midi, 10, 3, 2)},
      {"MIDI track past the end", "mid", with_be(midi, 18, 0x7FFFFFF0, 4)},
      {"MIDI cut in a track", "mid", midi.substr(0, midi.size() - 5)},
      {"MIDI header named .dat, cut", "dat", midi.substr(0, 30)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(open_bytes(c.bytes, c.extension, "SYNC"), 0u);
    EXPECT_EQ(open_bytes(c.bytes, c.extension, ""), 0u);
    EXPECT_EQ(open_bytes(c.bytes, c.extension, "LEN"), 0u);
  }
  // A stream takes its decoder from the name: a WAV file named .mp3 holds no MPEG
  // audio (loaded whole, its content decides).
  EXPECT_EQ(open_bytes(pcm, "mp3", ""), 0u);
  EXPECT_NE(open_bytes(pcm, "mp3", "SYNC"), 0u);
}

// A bounded fuzz: every copy opens whole and as a stream, each within a second.
// A MIDI song takes tens of milliseconds to load: its copies are fewer.
TEST_F(DamagedSoundTest, DamagedCopiesEndWithinASecond) {
  const struct {
    const char *name, *extension;
    std::string bytes;
    size_t header_bytes;
    int random_copies;
  } seeds[] = {
      {"8-bit mono", "wav", wav_pcm(1, 11025, 8, 1500), 96, 120},
      {"16-bit stereo", "wav", wav_pcm(2, 22050, 16, 800), 96, 120},
      {"IMA ADPCM", "wav", wav_ima(2, 2), 96, 120},
      {"MS ADPCM", "wav", wav_ms(1, 3), 96, 120},
      {"MP3", "mp3", mp3_frames(6), 96, 120},
      {"MIDI", "mid", midi_file(), 30, 40},
  };
  uint32 seed = 54;
  for (const auto &s : seeds) {
    SCOPED_TRACE(s.name);
    for (const std::string &copy : damaged_copies(s.bytes, s.header_bytes, s.random_copies, seed++)) {
      for (const char *requirements : {"SYNC", ""}) {
        auto start = std::chrono::steady_clock::now();
        open_bytes(copy, s.extension, requirements);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_LT(seconds, 1.0) << copy.size() << " bytes, " << requirements;
      }
    }
  }
}
