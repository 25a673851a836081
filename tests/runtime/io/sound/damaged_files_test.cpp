// _SNDOPEN of damaged sound files on SDL_mixer with the dummy audio device: a
// header out of range, a chunk or block past the end, ADPCM blocks that disagree
// with their format, an MP3 stream without MPEG audio, a MIDI stream without its
// header and tracks, a FLAC or Ogg Vorbis file loaded whole whose frames or pages
// do not hold the length it names, or a tracker module shorter than its patterns
// and samples gives 0; thousands of cut and changed copies of good files of every
// format each give 0 or a handle, with no crash, hang or double free.
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include "sound_files.h"
#include "sound_fixture.h"
#include "support/media_bytes.h"
#include "support/temp_path.h"

namespace {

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

// The mixer loads WAV, AIFF, 8SVX, Creative Voice, Ogg Vorbis and (16-bit
// stereo) FLAC files whole, whatever their names; it streams PCM WAV, AIFF, MP3,
// MIDI, Ogg Vorbis, FLAC and tracker modules.
TEST_F(DamagedSoundTest, GoodFilesOpen) {
  const struct {
    const char *name, *extension;
    std::string bytes;
    bool whole, stream;
  } cases[] = {
      {"8-bit mono", "wav", wav_pcm(1, 11025, 8, 2000), true, true},
      {"16-bit stereo", "wav", wav_pcm(2, 44100, 16, 2000), true, true},
      {"8 kHz", "wav", wav_pcm(1, 8000, 16, 500), true, true},
      {"six channels", "wav", wav_pcm(6, 48000, 16, 300), true, true},
      {"IMA ADPCM mono", "wav", wav_ima(1, 3), true, false},
      {"MS ADPCM stereo", "wav", wav_ms(2, 3), true, false},
      {"MP3 stream", "mp3", mp3_frames(8), false, true},
      {"MIDI", "mid", midi_file(), false, true},
      {"MIDI known by its header", "dat", midi_file(), false, true},
      {"AIFF 16-bit stereo", "aiff", aiff_pcm(2, 22050, 16, 1000), true, true},
      {"AIFF 8-bit mono", "aif", aiff_pcm(1, 11025, 8, 1000), true, true},
      {"AIFF named .wav", "wav", aiff_pcm(1, 8000, 16, 300), true, true},
      {"AIFF with bytes after its chunks", "aiff", aiff_pcm(2, 22050, 16, 300) + "abc", true, true},
      {"8SVX", "iff", svx_file(8000, 1000), true, false},
      {"Creative Voice 8-bit", "voc", voc_file(false, 1000), true, false},
      {"Creative Voice 16-bit stereo", "voc", voc_file(true, 500), true, false},
      {"Ogg Vorbis mono", "ogg", ogg_vorbis(1, 22050, 4000), true, true},
      {"Ogg Vorbis before an ID3v1 tag", "ogg", ogg_vorbis(1, 22050, 4000) + "TAG" + std::string(125, 'x'), true, true},
      {"Ogg Vorbis stereo, unnamed", "dat", ogg_vorbis(2, 44100, 3000), true, true},
      {"FLAC stereo", "flac", flac_file(2, 44100, 16, 3000), true, true},
      {"FLAC before an ID3v1 tag", "flac", flac_file(2, 44100, 16, 3000) + "TAG" + std::string(125, 'x'), true, true},
      {"FLAC mono, unnamed", "dat", flac_file(1, 22050, 16, 3000), false, true},
      {"FLAC 24-bit", "flac", flac_file(2, 48000, 24, 2000), false, true},
      {"FLAC after an ID3 tag", "flac",
       std::string("ID3\3\0\0\0\0\0\x10", 10) + std::string(16, '\0') + flac_file(2, 22050, 16, 500), false, true},
      {"tracker module", "mod", mod_file(), false, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(open_bytes(c.bytes, c.extension, "SYNC") != 0, c.whole);
    EXPECT_EQ(open_bytes(c.bytes, c.extension, ""), c.stream ? 1u : 0u);
  }
}

TEST_F(DamagedSoundTest, DamagedHeadersGiveZero) {
  std::string pcm = wav_pcm(1, 11025, 8, 2000), ima = wav_ima(1, 3), ms = wav_ms(1, 3), midi = midi_file();
  std::string aiff = aiff_pcm(2, 22050, 16, 1000), svx = svx_file(8000, 1000), voc1 = voc_file(false, 1000),
              voc9 = voc_file(true, 500), flac = flac_file(2, 44100, 16, 2000), ogg = ogg_vorbis(1, 22050, 4000),
              mod = mod_file();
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
      {"AIFF of no channels", "aiff", with_be(aiff, 20, 0, 2)},
      {"AIFF rate below 1", "aiff", with_be(aiff, 28, 0, 2)},
      {"AIFF rate 2^40", "aiff", with_be(aiff, 28, 16383 + 40, 2)},
      {"AIFF rate 64", "aiff", with_be(aiff, 28, 16383 + 6, 2)},
      {"AIFF of 12-bit samples", "aiff", with_be(aiff, 26, 12, 2)},
      {"AIFF of more frames than it holds", "aiff", with_be(aiff, 22, 1001, 4)},
      {"AIFF samples past their chunk", "aiff", with_be(aiff, 46, 0x7FFFFFF0, 4)},
      {"AIFF chunk past the end", "aiff", with_be(aiff, 16, 0x7FFFFFF0, 4)},
      {"AIFF cut in its samples", "aiff", aiff.substr(0, aiff.size() - 3)},
      {"8SVX rate 64", "iff", with_be(svx, 32, 64, 2)},
      {"8SVX body past the end", "iff", with_be(svx, 44, 0x7FFFFFF0, 4)},
      {"Creative Voice of no channels", "voc", with(voc9, 35, 0, 1)},
      {"Creative Voice rate 2^31", "voc", with(voc9, 33, 0x80, 1)},
      {"Creative Voice of 12-bit samples", "voc", with(voc9, 34, 12, 1)},
      {"Creative Voice block past the end", "voc", with(voc1, 27, 0xFFFFFF, 3)},
      {"Creative Voice blocks past the end", "voc", with(voc1, 20, 0xFFFF, 2)},
      {"FLAC rate 4", "flac", with_be(flac, 18, 0, 2)},
      {"FLAC block size 0", "flac", with_be(flac, 10, 0, 2)},
      {"FLAC metadata past the end", "flac", with_be(flac, 4, 0x7FFFFF, 4)},
      {"Ogg Vorbis of no channels", "ogg", ogg_resealed(with(ogg, 28 + 11, 0, 1))},
      {"Ogg Vorbis rate 0", "ogg", ogg_resealed(with(ogg, 28 + 12, 0, 4))},
      {"Ogg Vorbis rate 2^31", "ogg", ogg_resealed(with(ogg, 28 + 15, 0x7F, 1))},
      {"Ogg Vorbis block sizes 2^14", "ogg", ogg_resealed(with(ogg, 28 + 28, 0xEE, 1))},
      {"tracker module of more patterns than it holds", "mod", with(mod, 952, 5, 1)},
      {"tracker module cut in its samples", "mod", mod.substr(0, mod.size() - 100)},
      {"tracker module of no orders", "mod", with(mod, 950, 0, 1)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(open_bytes(c.bytes, c.extension, "SYNC"), 0u);
    EXPECT_EQ(open_bytes(c.bytes, c.extension, ""), 0u);
    EXPECT_EQ(open_bytes(c.bytes, c.extension, "LEN"), 0u);
  }
  // Loaded whole, the sound is as long as its header says and claims no more.
  const struct {
    const char *name, *extension;
    std::string bytes;
  } whole_cases[] = {
      {"FLAC sample count below its frames", "flac", with_be(flac, 22, 208, 4)},
      {"FLAC cut in a frame", "flac", flac.substr(0, flac.size() - 10)},
      {"FLAC of more samples than its frames", "flac", with_be(flac, 22, 2001, 4)},
      {"Ogg Vorbis 2^28 samples long", "ogg", ogg_resealed(with(ogg, ogg.rfind("OggS") + 9, 16, 1))},
      {"Ogg Vorbis cut in a page", "ogg", ogg.substr(0, ogg.size() - 10)},
  };
  for (const auto &c : whole_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(open_bytes(c.bytes, c.extension, "SYNC"), 0u);
    EXPECT_EQ(open_bytes(c.bytes, c.extension, "LEN"), 0u);
  }
  // A stream takes its decoder from the name: a WAV file named .mp3 holds no MPEG
  // audio (loaded whole, its content decides).
  EXPECT_EQ(open_bytes(pcm, "mp3", ""), 0u);
  EXPECT_NE(open_bytes(pcm, "mp3", "SYNC"), 0u);
}

// A file of fewer bytes than any format's header never reaches a decoder (they
// read the missing bytes as if they were there), whatever it is named.
TEST_F(DamagedSoundTest, FilesShorterThanAHeaderAreRefusedBeforeTheDecoder) {
  const std::string wav = wav_pcm(1, 11025, 8, 100), mod = mod_file();
  for (size_t n = 1; n < 12; n++)
    for (const std::string &good : {wav, mod, std::string("MThd\0\0\0\6\0\0\0\1")})
      for (const char *extension : {"wav", "mod", "mid", "ogg", "xm", "it", "s3m"}) {
        std::string path = test_temp_path(std::to_string(files++) + "." + extension);
        std::ofstream(path, std::ios::binary) << good.substr(0, n);
        for (bool whole : {true, false}) EXPECT_FALSE(sound_file_fits(path, whole)) << n << " bytes ." << extension;
        unlink(path.c_str());
      }
}

// A bounded fuzz: every copy opens whole and as a stream and gives its verdict
// within a second of processor time. A MIDI song takes
// tens of milliseconds to load: its copies are fewer. Copies of Ogg files are
// also tried with their pages' CRCs made again.
TEST_F(DamagedSoundTest, DamagedCopiesEndWithoutHanging) {
  const struct {
    const char *name, *extension;
    std::string bytes;
    size_t header_bytes;
    int random_copies;
    bool resealed;
  } seeds[] = {
      {"8-bit mono", "wav", wav_pcm(1, 11025, 8, 1500), 96, 120, false},
      {"16-bit stereo", "wav", wav_pcm(2, 22050, 16, 800), 96, 120, false},
      {"IMA ADPCM", "wav", wav_ima(2, 2), 96, 120, false},
      {"MS ADPCM", "wav", wav_ms(1, 3), 96, 120, false},
      {"MP3", "mp3", mp3_frames(6), 96, 120, false},
      {"MIDI", "mid", midi_file(), 30, 40, false},
      {"AIFF 16-bit stereo", "aiff", aiff_pcm(2, 22050, 16, 600), 64, 120, false},
      {"AIFF 8-bit mono", "aif", aiff_pcm(1, 11025, 8, 600), 64, 120, false},
      {"8SVX", "iff", svx_file(8000, 600), 56, 120, false},
      {"Creative Voice 8-bit", "voc", voc_file(false, 600), 40, 120, false},
      {"Creative Voice 16-bit stereo", "voc", voc_file(true, 300), 48, 120, false},
      {"Ogg Vorbis", "ogg", ogg_vorbis(1, 22050, 3000), 120, 120, false},
      {"Ogg Vorbis, CRCs made again", "ogg", ogg_vorbis(2, 22050, 3000), 120, 120, true},
      {"FLAC stereo", "flac", flac_file(2, 44100, 16, 2500), 100, 120, false},
      {"FLAC mono", "flac", flac_file(1, 22050, 16, 2500), 100, 120, false},
      {"tracker module", "mod", mod_file(), 1084, 120, false},
  };
  uint32 seed = 54;
  for (const auto &s : seeds) {
    SCOPED_TRACE(s.name);
    for (std::string copy : damaged_copies(s.bytes, s.header_bytes, s.random_copies, seed++)) {
      if (s.resealed) copy = ogg_resealed(copy);
      for (const char *requirements : {"SYNC", ""}) {
        double start = thread_seconds();
        open_bytes(copy, s.extension, requirements);
        ASSERT_LT(thread_seconds() - start, 1.0) << copy.size() << " bytes, " << requirements;
      }
    }
  }
}
