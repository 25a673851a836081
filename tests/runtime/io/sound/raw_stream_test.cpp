// The raw sample stream against the fake mixer: sample values, the start of the
// hook, the ring's growth and its cap, and the ring's end when playback catches up.
#include <atomic>
#include <thread>
#include "sound_fixture.h"
#include "runtime/base/thread_flags.h"

class RawStreamTest : public SoundTest {
 protected:
  // Plays one request of the hook and returns its samples.
  std::vector<int16> pull(int32 bytes = 4096) {
    std::vector<uint8> out(bytes);
    fake.hooked(nullptr, out.data(), bytes);
    std::vector<int16> samples(bytes / 2);
    for (int32 i = 0; i < bytes / 2; i++) samples[i] = (int16)(out[2 * i] | (out[2 * i + 1] << 8));
    return samples;
  }
  static void frames(int32 n, double v = 0) {
    for (int32 i = 0; i < n; i++) sub__sndraw(v, 0, 0);
  }
};

TEST_F(RawStreamTest, SampleValuesAndTheHookStartAt4096Frames) {
  const struct {
    double left, right;
    int32 passed;
    int16 l, r;
  } cases[] = {
      {1, 2, 1, 32767, 32767}, {-1, -3, 1, -32768, -32768}, {0.5, -0.5, 1, 16383, -16384},
      {0, 0, 1, 0, 0},         {0.25, 0, 0, 8191, 8191},    {-0.999999, 0.999999, 1, -32768, 32767},
  };
  for (const auto &c : cases) sub__sndraw(c.left, c.right, c.passed);
  frames(4096 - 6 - 1);
  EXPECT_EQ(fake.hooked, nullptr);
  EXPECT_EQ(func__sndrawlen(), 0.0);
  frames(1);
  ASSERT_NE(fake.hooked, nullptr);
  EXPECT_DOUBLE_EQ(func__sndrawlen(), 16384 / 88200.0);
  EXPECT_EQ(func__sndrate(), 22050);
  std::vector<int16> s = pull();
  for (size_t i = 0; i < std::size(cases); i++) {
    EXPECT_EQ(s[2 * i], cases[i].l) << i;
    EXPECT_EQ(s[2 * i + 1], cases[i].r) << i;
  }
}

TEST_F(RawStreamTest, TheRingEndsWhenPlaybackCatchesUpAndStartsAfresh) {
  frames(4096, 0.5);
  for (int32 i = 0; i < 3; i++) pull();
  pull();  // the last of the 16,384 bytes: the ring has run empty
  EXPECT_EQ(fake.hooked, nullptr);
  EXPECT_EQ(fake.calls("hook off").size(), 1u);
  EXPECT_EQ(func__sndrawlen(), 0.0);
  frames(4095, 0.25);
  EXPECT_EQ(fake.hooked, nullptr);
  frames(1, 0.25);
  ASSERT_NE(fake.hooked, nullptr);
  EXPECT_EQ(pull()[0], 8191);
}

TEST_F(RawStreamTest, AFullRingDoublesKeepingWhatWaits) {
  frames(4096, 0.5);   // the hook starts; nothing pulled
  frames(4096, -0.5);  // 32,768 bytes: full, so it grows to 65,536
  EXPECT_DOUBLE_EQ(func__sndrawlen(), 32768 / 88200.0);
  frames(8192, 0.25);  // full again: 131,072
  EXPECT_DOUBLE_EQ(func__sndrawlen(), 65536 / 88200.0);
  // Order kept across the growths.
  std::vector<int16> first, later;
  for (int32 i = 0; i < 4; i++) first = pull();
  EXPECT_EQ(first.back(), 16383);
  for (int32 i = 0; i < 4; i++) later = pull();
  EXPECT_EQ(later.front(), -16384);
  for (int32 i = 0; i < 8; i++) later = pull();
  EXPECT_EQ(later.front(), 8191);
}

TEST_F(RawStreamTest, AtItsCapTheRingWaitsForRoom) {
  const int32 cap_frames = (1 << 20) / 4;
  frames(cap_frames - 512);
  double full = (cap_frames - 512) * 4 / 88200.0;
  EXPECT_DOUBLE_EQ(func__sndrawlen(), full);
  std::atomic<bool> done{false};
  std::thread writer([&] {
    frames(512 + 512);  // fills the ring, then needs room for 512 more frames
    done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(done);
  EXPECT_LE(func__sndrawlen(), (1 << 20) / 88200.0);
  pull();  // room for 1,024 frames
  writer.join();
  EXPECT_TRUE(done);
  EXPECT_DOUBLE_EQ(func__sndrawlen(), ((1 << 20) - 2048) / 88200.0);
}
