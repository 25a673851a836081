// Sound handles on SDL_mixer with the dummy audio device: a WAV file that the
// test writes opens, plays in real time, stops and closes.
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include "sound_fixture.h"
#include "runtime/base/thread_flags.h"

namespace {

// A 16-bit stereo WAV file at 22,050 Hz holding the frames (a square wave).
void write_wav(const std::string &path, uint32 frames) {
  std::string data;
  for (uint32 i = 0; i < frames; i++)
    for (int c = 0; c < 2; c++) {
      int16 v = (i / 25) % 2 ? 8000 : -8000;
      data += (char)(v & 0xFF);
      data += (char)((v >> 8) & 0xFF);
    }
  auto le = [](uint32 v, int n) {
    std::string s;
    for (int i = 0; i < n; i++) s += (char)((v >> (8 * i)) & 0xFF);
    return s;
  };
  std::string wav = "RIFF" + le(36 + (uint32)data.size(), 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(2, 2) +
                    le(22050, 4) + le(88200, 4) + le(4, 2) + le(16, 2) + "data" + le((uint32)data.size(), 4) + data;
  std::ofstream(path, std::ios::binary) << wav;
}

// Milliseconds until the handle no longer plays (at most 5 s).
uint64 plays_for(uint32 handle) {
  uint64 start = clock_ticks();
  while (func__sndplaying(handle) && clock_ticks() - start < 5000) runtime_sleep(5);
  return clock_ticks() - start;
}

class DeviceTest : public SoundTest {
 protected:
  // One file per process: CTest runs each test of the fixture as a process of its own.
  std::string wav = "/tmp/zelv_sound_device_test_" + std::to_string(getpid()) + ".wav";
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    strings_init();
    new_error = 0;
    sound_mixer_install(sound_mixer_sdl());
    write_wav(wav, 11025);  // half a second
  }
  void TearDown() override {
    SoundTest::TearDown();
    remove(wav.c_str());
  }
};

}  // namespace

TEST_F(DeviceTest, AWavFilePlaysStopsAndCloses) {
  uint32 h = open(wav, "sync,len");
  ASSERT_GE(h, 2u);
  EXPECT_EQ(sound_mixer_current(), sound_mixer_sdl());  // the dummy device opened
  EXPECT_EQ(sound_find(h)->capabilities, 9);
  EXPECT_DOUBLE_EQ(func__sndlen(h), 0.5);
  sub__sndplay(h);
  EXPECT_EQ(func__sndplaying(h), -1);
  sub__sndstop(h);
  EXPECT_EQ(func__sndplaying(h), 0);
  // Played to its end, it stops by itself after about half a second.
  sub__sndplay(h);
  uint64 took = plays_for(h);
  EXPECT_GE(took, 350u);
  EXPECT_LT(took, 3000u);
  sub__sndclose(h);
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(channel_of(h), -1);
  for (uint32 bad : {h, 12345u}) {
    sub__sndplay(bad);
    EXPECT_EQ(take_error(), 5);
    func__sndlen(bad);
    EXPECT_EQ(take_error(), 5);
    sub__sndclose(bad);
    EXPECT_EQ(take_error(), 5);
  }
  EXPECT_EQ(open("/tmp/zelv_no_such_sound.wav", "SYNC"), 0u);
  EXPECT_EQ(take_error(), 0);
}

TEST_F(DeviceTest, TheStreamPlaysAWavFile) {
  ASSERT_EQ(open(wav, "LEN,PAUSE"), 1u);
  EXPECT_DOUBLE_EQ(func__sndlen(1), 0.5);
  sub__sndplay(1);
  EXPECT_EQ(func__sndplaying(1), -1);
  sub__sndpause(1);
  EXPECT_EQ(func__sndpaused(1), -1);
  sub__sndsetpos(1, 0.1);  // not an MP3 stream
  EXPECT_EQ(take_error(), 5);
  sub__sndstop(1);
  sub__sndclose(1);
  EXPECT_EQ(take_error(), 0);
  func__sndlen(1);
  EXPECT_EQ(take_error(), 5);
}

TEST(SilentMixer, PlaysNothingForAsLongAsTheSoundLasts) {
  strings_init();
  sound_mixer_install(sound_mixer_silent());
  uint32 bytes = 88200 / 5;
  uint32 h = sound_chunk_open((uint8 *)calloc(bytes, 1), bytes);
  ASSERT_NE(h, 0u);
  sub__sndplay(h);
  uint64 took = plays_for(h);
  EXPECT_GE(took, 150u);
  EXPECT_LT(took, 1500u);
  sound_mixer_install(nullptr);
}
