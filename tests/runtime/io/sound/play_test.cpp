// PLAY against the fake mixer: note lengths and pitches as rendered, chords,
// articulation, foreground and background, variables through "=", and errors.
#include <cmath>
#include "sound_fixture.h"
#include "runtime/base/dos_memory.h"
#include "runtime/base/thread_flags.h"

// Runs PLAY command strings and judges the samples they render. play() hands a string to sub_play
// and returns the error it left; take_queue() copies out what was queued and empties the queue,
// and pitch(), frames() and trailing_silence() measure the copies. Tempo, note length, volume and
// the M settings last from one play() to the next, so SetUp puts them at known values and loops
// that change one restore it before the next case. Samples are 16-bit stereo at 22,050 Hz, so a
// frame is four bytes.
class PlayTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    audio_start();
    tone_queue_empty();
    play("T120 L4 V50 O4 MN MF");  // the initial settings
    tone_queue_empty();
    // A foreground PLAY with notes sets the bit of value 2 to hold the program. It is cleared here
    // without touching the other bits, so that a test sees only what its own plays set.
    pause_mask.fetch_and((uint8)~2u);
  }
  void TearDown() override {
    pause_mask.fetch_and((uint8)~2u);
    SoundTest::TearDown();
  }
  int32 play(const std::string &commands) {
    sub_play(temp(commands));
    return take_error();
  }
  // The samples of each queued sound, oldest first; the queue is emptied.
  std::vector<std::string> take_queue() {
    std::vector<std::string> out;
    // The slots hold handles, and the index wraps at TONE_QUEUE_SLOTS. The samples are copied
    // before the queue is emptied, so a caller may keep them across later plays.
    for (int32 i = tone_queue.read; i != tone_queue.write; i = (i + 1) % TONE_QUEUE_SLOTS)
      out.push_back(static_cast<fake_chunk *>(sound_find(tone_queue.slot[i])->sound_chunk)->samples);
    tone_queue_empty();
    return out;
  }
  static int16 left(const std::string &s, size_t frame) {
    // Low byte first. The cast to uint8 matters: a char of 0xFF would otherwise widen to -1 and
    // overwrite the high byte.
    return (int16)((uint8)s[frame * 4] | ((uint8)s[frame * 4 + 1] << 8));
  }
  static size_t frames(const std::string &s) { return s.size() / 4; }
  // The pitch between the first and the last rising crossing of zero.
  static double pitch(const std::string &s) {
    // N crossings enclose N - 1 periods: crossings at frames 10, 60 and 110 give 2 * 22050 / 100 =
    // 441 Hz. Measuring over the whole tone keeps the error small even when a period is under
    // three frames, as at 7902 Hz. Fewer than two crossings give 0 and avoid a division by zero.
    int64 first = -1, last = -1, count = 0;
    for (size_t i = 1; i < frames(s); i++)
      if (left(s, i) > 0 && left(s, i - 1) <= 0) {
        if (first < 0) first = (int64)i;
        last = (int64)i;
        count++;
      }
    return count < 2 ? 0 : (count - 1) * 22050.0 / (double)(last - first);
  }
  // Frames of silence at the end.
  static size_t trailing_silence(const std::string &s) {
    // Looks at the left channel only. A zero sample at the very end of the tone is counted as
    // well, so the result can exceed the rest that was rendered.
    size_t n = 0;
    while (n < frames(s) && left(s, frames(s) - 1 - n) == 0) n++;
    return n;
  }
};

TEST_F(PlayTest, ASingleCIsATenthOfASecondShortOfHalfASecondOfToneThenSilence) {
  EXPECT_EQ(play("C"), 0);
  auto q = take_queue();
  ASSERT_EQ(q.size(), 2u);  // the notes, then the marker that the program waits for
  EXPECT_EQ(frames(q[1]), 1u);
  EXPECT_NEAR(pitch(q[0]), 1046.50, 1.0);
  EXPECT_GE(trailing_silence(q[0]), 1378u);
  // Half a second is 11,025 frames, and the normal articulation leaves an eighth of it silent:
  // 11025 / 8 = 1378. A period at 1046.5 Hz is about 21.07 frames, hence the margin of 22.
  size_t tone = frames(q[0]) - 1378;
  EXPECT_LE(tone, 9646u);
  EXPECT_GT(tone, 9646u - 22);  // cut back by less than one period
  EXPECT_EQ(pause_mask.load() & 2, 2);
  // The program waits for the last slot written, which is the marker's.
  EXPECT_EQ(tone_queue.awaited, tone_queue.write - 1);
}

TEST_F(PlayTest, NotePitches) {
  // N counts semitones from O0C: N33 is 2 * 12 + 9, the A of octave 2. "<" at octave 0 and ">" at
  // octave 6 leave the octave as it is, without an error.
  const struct {
    const char *commands;
    double hertz;
  } cases[] = {
      {"O2A", 440},  {"O4C", 1046.50}, {"O0C", 65.41},    {"N0", 65.41},    {"O6B", 7902.13},
      {"N33", 440},  {"O2A#", 466.16}, {"O2A+", 466.16},  {"O2A-", 415.30}, {"O3<A", 440},
      {"O1>A", 440}, {"O0<C", 65.41},  {"O6>B", 7902.13}, {"o2 a", 440},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(play(c.commands), 0) << c.commands;
    auto q = take_queue();
    ASSERT_EQ(q.size(), 2u) << c.commands;
    EXPECT_NEAR(pitch(q[0]), c.hertz, c.hertz / 200) << c.commands;
  }
}

TEST_F(PlayTest, LengthsTemposDotsAndRests) {
  // At T120 a whole note lasts 2 s, so C64 is 2 / 64 = 0.03125 s. Dots add a half and then a
  // quarter: C.. is 0.5 * 1.75 = 0.875 s. C0 falls back to the L length, and a chord lasts as long
  // as its longest note, whichever place that has.
  const struct {
    const char *commands;
    double seconds;
  } cases[] = {
      {"C", 0.5},    {"C8", 0.25},   {"c 8", 0.25},      {"C0", 0.5},    {"L8C", 0.25}, {"T240C", 0.25},
      {"C.", 0.75},  {"C..", 0.875}, {"C4.", 0.75},      {"L1C", 2.0},   {"CP4", 1.0},  {"P8C", 0.75},
      {"P.C", 1.25}, {"N 3 3", 0.5}, {"C64", 0.03125},   {"C,E,G", 0.5}, {"C2,E", 1.0}, {"C,E2", 1.0},
      {"CDEF", 2.0}, {"MLC", 0.5},   {"T 1 2 0 C", 0.5},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.commands);
    EXPECT_EQ(play(c.commands), 0);
    auto q = take_queue();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_NEAR(frames(q[0]) / 22050.0, c.seconds, 0.02);
    // Cases such as T240C and L8C would otherwise change the length of the next one.
    play("T120L4");
    tone_queue_empty();
  }
}

TEST_F(PlayTest, ArticulationLeavesTheEndOfEachNoteSilent) {
  // Of 11,025 frames MN silences an eighth (1378), MS a quarter (2756) and ML nothing.
  const struct {
    const char *commands;
    size_t silence;
  } cases[] = {{"MN C", 1378}, {"MS C", 2756}, {"ML C", 0}};
  for (const auto &c : cases) {
    EXPECT_EQ(play(c.commands), 0);
    auto q = take_queue();
    EXPECT_GE(trailing_silence(q[0]), c.silence) << c.commands;
    EXPECT_LT(trailing_silence(q[0]), c.silence + 2) << c.commands;
  }
  play("MN");
}

TEST_F(PlayTest, ChordsMixAndVolumeScales) {
  play("V100 C");
  std::string loud = take_queue()[0];
  play("V50 C");
  std::string half = take_queue()[0];
  play("C,C");
  std::string both = take_queue()[0];
  ASSERT_EQ(frames(loud), frames(half));
  ASSERT_EQ(frames(both), frames(half));
  // These frames all lie within the tone, and both renderings have the same pitch and length, so
  // equal indexes meet the same phase.
  for (size_t i : {5, 100, 1000}) {
    EXPECT_NEAR(left(half, i), left(loud, i) / 2, 1) << i;
    EXPECT_NEAR(left(both, i), 2 * left(half, i), 1) << i;
  }
  play("V100 C,C");
  both = take_queue()[0];
  int16 peak = 0;
  for (size_t i = 0; i < frames(both); i++) peak = std::max(peak, left(both, i));
  EXPECT_EQ(peak, 32767);  // held, not wrapped
  play("V50");
}

TEST_F(PlayTest, BackgroundQueuesWithoutAMarker) {
  EXPECT_EQ(play("MB C"), 0);
  auto q = take_queue();
  EXPECT_EQ(q.size(), 1u);
  EXPECT_EQ(pause_mask.load() & 2, 0);
  EXPECT_EQ(play("D"), 0);  // MB lasts
  EXPECT_EQ(take_queue().size(), 1u);
  EXPECT_EQ(play("MF"), 0);
  EXPECT_TRUE(take_queue().empty());
  // Notes before MB are waited for; those after it play on.
  EXPECT_EQ(play("C MB D"), 0);
  q = take_queue();
  ASSERT_EQ(q.size(), 3u);
  EXPECT_EQ(frames(q[1]), 1u);
  EXPECT_GT(frames(q[2]), 1u);
  play("MF");
  EXPECT_EQ(play(""), 0);
  EXPECT_EQ(play("P4"), 0);  // a rest alone holds no notes
  EXPECT_TRUE(take_queue().empty());
}

TEST_F(PlayTest, VariablesThroughEquals) {
  int16 eight = 8;
  float two_and_a_half = 2.5f, three_and_a_half = 3.5f;
  int32 minus = -1;
  memcpy(dblock + 100, &eight, 2);
  memcpy(dblock + 110, &two_and_a_half, 4);
  memcpy(dblock + 120, &three_and_a_half, 4);
  memcpy(dblock + 130, &minus, 4);
  // The low four bits are 1000 and the bits above them are set too, so a reader that fails to mask
  // the field gets a wrong length. The same bits read as signed give -8.
  uint64 bits = 0x3F8;  // a 4-bit field: 8
  memcpy(dblock + 140, &bits, 8);
  // Builds "=", a type byte and a 16-bit offset into dblock, low byte first. The high byte is zero
  // here, so the commands must stay a std::string; as a C string they would end there.
  auto ref = [](uint8 type, uint16 offset) {
    return std::string("=") + (char)type + (char)(offset & 0xFF) + (char)(offset >> 8);
  };
  const struct {
    std::string commands;
    double seconds;
  } cases[] = {
      {"L" + ref(2, 100) + "C", 0.25}, {"L" + ref(4, 110) + "C", 1.0},  // 2.5: to even
      {"L" + ref(4, 120) + "C", 0.5},  {"C" + ref(2, 100), 0.25},      {"L" + ref(192 + 4, 140) + "C", 0.25},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(play(c.commands), 0);
    auto q = take_queue();
    ASSERT_FALSE(q.empty());
    EXPECT_NEAR(frames(q[0]) / 22050.0, c.seconds, 0.02);
    play("L4");
  }
  // The 32-bit -1 lies below the range of all five commands.
  for (const char *command : {"V", "O", "N", "L", "T"}) EXPECT_EQ(play(command + ref(20, 130) + "C"), 5) << command;
  EXPECT_EQ(play("L" + ref(64 + 4, 140) + "C"), 5);  // signed field: -8
  EXPECT_EQ(play("L" + ref(3, 100) + "C"), 5);       // no such type
  EXPECT_EQ(play("L" + ref(192 + 57, 140) + "C"), 5);
  EXPECT_EQ(play("L=" + std::string(1, (char)2)), 5);  // too short
  EXPECT_EQ(play("L" + ref(2, 100) + "4C"), 5);        // digits after a value
  take_queue();
}

TEST_F(PlayTest, ErrorsAreError5AndQueueNothing) {
  // Many of these sit one step past a limit: O7, T31 and T256, N85, V101, L65 and C65. L0 is
  // refused although C0 is accepted.
  const char *bad[] = {"L",   "O7",  "T31", "P0",   "C65", "N85", "V101", "X", "MF5", "M",   "MX", "C#-",
                       "C++", "C4#", "N",   "T256", "L65", "L0",  ",C",   "O", "C.5", "M5B", "<5", "CQ"};
  for (const char *commands : bad) {
    EXPECT_EQ(play(commands), 5) << commands;
    EXPECT_TRUE(take_queue().empty()) << commands;
  }
  // Settings changed before the error stay changed.
  EXPECT_EQ(play("T240 X"), 5);
  play("C");
  EXPECT_NEAR(frames(take_queue()[0]) / 22050.0, 0.25, 0.02);
  play("T120");
  // A pending error: nothing happens.
  new_error = 9;
  sub_play(temp("C"));
  EXPECT_EQ(take_error(), 9);
  EXPECT_TRUE(take_queue().empty());
  EXPECT_EQ(func_play(0), 0);
}

TEST_F(PlayTest, PlayFunctionCountsTheNotesNotYetStarted) {
  EXPECT_EQ(play("MB CDEF"), 0);
  EXPECT_EQ(play("C,E,G P4 C"), 0);  // a chord counts once
  // Four single notes, one chord and the last C make 6; the rest is not counted.
  EXPECT_EQ(func_play(0), 6);
  tone_queue_serve();
  EXPECT_EQ(func_play(0), 5);  // C has started
  // The notes last 500 ms, so D began at 500 and E at 1000, while F is due at 1500.
  fake.now += 1100;
  EXPECT_EQ(func_play(0), 3);  // so have D and E
  // Ending the first sound drops F from the count, and serving the queue starts the second sound
  // with its chord, leaving only the last C.
  fake.sounding.clear();
  tone_queue_serve();
  EXPECT_EQ(func_play(0), 1);
  fake.sounding.clear();
  EXPECT_EQ(func_play(0), 0);
  play("MF");
}
