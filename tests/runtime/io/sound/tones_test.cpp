// Tone synthesis, SOUND and BEEP against the fake mixer.
#include <cstdlib>
#include "sound_fixture.h"
#include "runtime/io/sound/tones.h"
#include "runtime/base/thread_flags.h"

class ToneTest : public SoundTest {
 protected:
  // The silence of the first sound operation is left out of the queue.
  void SetUp() override {
    SoundTest::SetUp();
    audio_start();
    tone_queue_empty();
  }
  // The handles waiting in the queue, oldest first.
  std::vector<uint32> queued() const {
    std::vector<uint32> out;
    for (int32 i = tone_queue.read; i != tone_queue.write; i = (i + 1) % TONE_QUEUE_SLOTS)
      out.push_back(tone_queue.slot[i]);
    return out;
  }
  static uint32 frames_of(uint32 handle) { return sound_find(handle)->sound_chunk->bytes / 4; }
  static std::vector<int16> left_samples(uint8 *buffer, uint32 bytes) {
    std::vector<int16> out;
    for (uint32 i = 0; i < bytes; i += 4) out.push_back((int16)(buffer[i] | (buffer[i + 1] << 8)));
    return out;
  }
  void TearDown() override {
    pause_mask.fetch_and((uint8)~2u);
    SoundTest::TearDown();
  }
};

TEST_F(ToneTest, SoundQueuesItsToneAndWaitsForIt) {
  sub_sound(440, 18.2);
  EXPECT_EQ(take_error(), 0);
  ASSERT_EQ(queued().size(), 1u);
  EXPECT_EQ(frames_of(queued()[0]), 22000u);  // 22,050 rendered, cut at the last rising crossing
  EXPECT_EQ(tone_queue.awaited, tone_queue.write - 1);
  EXPECT_EQ(pause_mask.load() & 2, 2);
  EXPECT_EQ(vxevent.load(), 1);
}

TEST_F(ToneTest, SoundArgumentsOutOfRangeAreError5) {
  const struct {
    double frequency, duration;
    int32 error;
    uint32 frames, within;  // queued (0 = nothing), up to `within` fewer
  } cases[] = {
      {36, 1, 5, 0, 0},          {32768, 1, 5, 0, 0},    {440, -1, 5, 0, 0},
      {440, 65536, 5, 0, 0},     {440, 0, 0, 0, 0},      {0, 18.2, 0, 22050, 0},  // silence keeps its whole length
      {37, 18.2, 0, 22050, 596}, {32767, 1, 0, 1211, 0},
  };
  for (const auto &c : cases) {
    tone_queue_empty();
    sub_sound(c.frequency, c.duration);
    EXPECT_EQ(take_error(), c.error) << c.frequency << " " << c.duration;
    auto q = queued();
    tone_queue.read = tone_queue.write;  // a look after the silence only
    if (!c.frames) {
      EXPECT_TRUE(q.empty()) << c.frequency;
      continue;
    }
    ASSERT_FALSE(q.empty()) << c.frequency;
    EXPECT_LE(frames_of(q.back()), c.frames) << c.frequency << " " << c.duration;
    EXPECT_GE(frames_of(q.back()), c.frames - c.within) << c.frequency << " " << c.duration;
  }
}

TEST_F(ToneTest, TheTriangleStaysInRangeAndHighTonesAreSilent) {
  uint32 bytes;
  uint8 *t = tone_generate(440, 0.5, 1, &bytes);
  auto s = left_samples(t, bytes);
  EXPECT_EQ(s[0], 0);
  EXPECT_GT(s[1], 0);
  int16 low = 0, high = 0;
  for (int16 v : s) low = std::min(low, v), high = std::max(high, v);
  EXPECT_GT(high, 32000);
  EXPECT_LT(low, -32000);
  EXPECT_GT(low, -32768);
  free(t);
  // Above half the rate there is no wave to draw: silence, not a stream of -32,768.
  for (double f : {11025.0, 15000.0, 32767.0}) {
    t = tone_generate(f, 0.1, 1, &bytes);
    EXPECT_EQ(bytes, 2205u * 4) << f;
    for (int16 v : left_samples(t, bytes)) ASSERT_EQ(v, 0) << f;
    free(t);
  }
  // A very low note shorter than its period keeps one frame.
  t = tone_generate(37, 0.01, 1, &bytes);
  EXPECT_EQ(bytes, 4u);
  free(t);
  EXPECT_EQ(tone_length(0.0625), 1378u * 4);
  EXPECT_EQ(tone_length(0), 4u);
}

TEST_F(ToneTest, BeepQueuesWithoutWaitAndReturnsAfter250ms) {
  uint64 start = clock_ticks();
  sub_beep();
  uint64 took = clock_ticks() - start;
  EXPECT_GE(took, 245u);
  EXPECT_LT(took, 1000u);
  ASSERT_EQ(queued().size(), 1u);
  EXPECT_EQ(tone_queue.awaited, -1);
  EXPECT_EQ(pause_mask.load() & 2, 0);
}
