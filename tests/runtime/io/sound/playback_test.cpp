// Playback control against the fake mixer: volume and balance as the mixer gets
// them, pause and position, limits, loops and the stream's seeking.
#include "sound_fixture.h"

TEST_F(SoundTest, VolumeReachesTheMixerScaledTo128) {
  uint32 h = open_sound();
  int32 ch = channel_of(h);
  struct {
    // The product is rounded, not cut off: 0.999 * 128 = 127.87 gives 128.
    float volume;
    int32 mixer;
  } cases[] = {{1.0f, 128}, {0.999f, 128}, {0.5f, 64}, {0.0f, 0}, {0.25f, 32}};
  for (const auto &c : cases) {
    sub__sndvol(h, c.volume);
    EXPECT_EQ(take_error(), 0);
    EXPECT_EQ(fake.log.back(), "volume " + std::to_string(ch) + " " + std::to_string(c.mixer)) << c.volume;
  }
  // A refused volume must not reach the mixer, so the log may not grow.
  size_t calls = fake.log.size();
  for (float bad : {1.01f, -0.01f}) {
    sub__sndvol(h, bad);
    EXPECT_EQ(take_error(), 5);
  }
  EXPECT_EQ(fake.log.size(), calls);
  fake.files["plain.wav"] = 4;
  uint32 plain = open("plain.wav", "SYNC");
  sub__sndvol(plain, 0.5f);
  EXPECT_EQ(take_error(), 5);  // no VOL
}

TEST_F(SoundTest, BalanceGivesAngleAndDistance) {
  uint32 h = open_sound();
  std::string ch = std::to_string(channel_of(h));
  // The bits of passed say which coordinates count: 1 for x, 2 for y, 4 for z. The angle runs from
  // 0 ahead (+z) through 90 at +x. The distance scales 1000 to 255 and drops the fraction: y = 10
  // gives 2.55, so 2, and x = 1 gives 0. y adds distance but no angle.
  struct {
    double x, y, z;
    int32 passed;
    const char *expected;
  } cases[] = {
      {1, 0, 0, 1, "90 0"},   {-1, 0, 0, 1, "270 0"}, {0, 0, 0, 0, "0 0"}, {0, 0, 1000, 4, "0 255"},
      {0, 0, -1, 4, "180 0"}, {0, 10, 0, 2, "0 2"},   {5, 7, 9, 0, "0 0"},  // none passed: all taken as 0
  };
  for (const auto &c : cases) {
    sub__sndbal(h, c.x, c.y, c.z, c.passed);
    EXPECT_EQ(take_error(), 0);
    EXPECT_EQ(fake.log.back(), "position " + ch + " " + c.expected) << c.x << "," << c.y << "," << c.z;
  }
  // The balance is applied again at each play.
  sub__sndbal(h, 1, 0, 0, 1);
  sub__sndplay(h);
  auto positions = fake.calls("position");
  EXPECT_EQ(positions.back(), "position " + ch + " 90 0");
  // Seven cases, the balance just set and the play make nine.
  EXPECT_EQ(positions.size(), 9u);
}

TEST_F(SoundTest, StreamBalanceOnlyScalesItsVolume) {
  fake.files["m.ogg"] = 1;
  open("m.ogg", "VOL");
  sub__sndvol(1, 0.5f);
  EXPECT_EQ(fake.log.back(), "music volume 64");
  // A distance of 500 out of 1000 halves the volume already set, 64 to 32. From 1000 on the stream
  // is silent, so 2000 gives 0 and not a negative volume.
  sub__sndbal(1, 0, 0, 500, 4);
  EXPECT_EQ(fake.log.back(), "music volume 32");
  sub__sndbal(1, 2000, 0, 0, 1);
  EXPECT_EQ(fake.log.back(), "music volume 0");
}

TEST_F(SoundTest, PauseResumeAndPositionLeaveOutThePause) {
  uint32 h = open_sound();
  EXPECT_EQ(func__sndgetpos(h), 0.0);
  sub__sndplay(h);
  EXPECT_EQ(func__sndplaying(h), -1);
  fake.now += 500;
  sub__sndpause(h);
  EXPECT_EQ(func__sndpaused(h), -1);
  EXPECT_EQ(func__sndplaying(h), 0);
  // These three seconds pass while paused and must not count: the position stays at 0.5 and, 250
  // ms after resuming, reads 0.75.
  fake.now += 3000;
  EXPECT_DOUBLE_EQ(func__sndgetpos(h), 0.5);
  sub__sndplay(h);  // resumes
  EXPECT_EQ(fake.log.back(), "resume " + std::to_string(channel_of(h)));
  fake.now += 250;
  EXPECT_DOUBLE_EQ(func__sndgetpos(h), 0.75);
  EXPECT_EQ(func__sndpaused(h), 0);
  // Play on a paused sound resumes it, but on a sound already playing it starts over from 0.
  sub__sndplay(h);  // restarts
  EXPECT_EQ(func__sndgetpos(h), 0.0);
  sub__sndstop(h);
  EXPECT_EQ(func__sndplaying(h), 0);
  // The end of the data is noticed at the next look.
  sub__sndplay(h);
  fake.sounding.clear();
  EXPECT_EQ(func__sndplaying(h), 0);
  EXPECT_EQ(take_error(), 0);
}

TEST_F(SoundTest, RefusalsNeedTheirCapabilityAndAValidHandle) {
  fake.files["plain.wav"] = 4;
  uint32 plain = open("plain.wav", "SYNC");
  // Captureless lambdas turn into plain function pointers, which lets calls with different
  // arguments share one table. The handle has only SYNC, so each call fails for lack of its
  // capability, while handle 0 is ignored without an error.
  struct {
    const char *what;
    void (*call)(uint32);
  } calls[] = {
      {"pause", [](uint32 h) { sub__sndpause(h); }},      {"paused", [](uint32 h) { func__sndpaused(h); }},
      {"len", [](uint32 h) { func__sndlen(h); }},         {"bal", [](uint32 h) { sub__sndbal(h, 1, 0, 0, 1); }},
      {"setpos", [](uint32 h) { sub__sndsetpos(h, 1); }},
  };
  for (const auto &c : calls) {
    c.call(plain);
    EXPECT_EQ(take_error(), 5) << c.what;
    c.call(0);
    EXPECT_EQ(take_error(), 0) << c.what << " of handle 0";
  }
  // Never opened and closed handles.
  for (uint32 h : {99u, 1u}) {
    sub__sndplay(h);
    EXPECT_EQ(take_error(), 5);
    EXPECT_EQ(func__sndplaying(h), 0);
    EXPECT_EQ(take_error(), 5);
    EXPECT_EQ(func__sndgetpos(h), 0.0);
    EXPECT_EQ(take_error(), 5);
  }
  // A pending error: statements do nothing, the four queries still answer.
  sub__sndplay(plain);
  new_error = 7;
  sub__sndstop(plain);
  // Still playing, because the stop was skipped, and the pending error 7 is neither cleared nor
  // replaced.
  EXPECT_EQ(func__sndplaying(plain), -1);
  EXPECT_EQ(take_error(), 7);
}

TEST_F(SoundTest, LimitsAndLoops) {
  uint32 h = open_sound();
  std::string ch = std::to_string(channel_of(h));
  sub__sndlimit(h, 1.5);
  sub__sndplay(h);
  // The fields after the channel are the bytes, the loops (0 for once, -1 for endless) and the
  // limit in milliseconds (-1 for none).
  EXPECT_EQ(fake.calls("play").back(), "play " + ch + " 88200 0 1500");
  // A loop is refused while a limit is set, yet the sound that was playing is halted all the same.
  // A limit of 0 lifts the refusal.
  sub__sndloop(h);
  EXPECT_EQ(take_error(), 5);
  EXPECT_FALSE(fake.playing(channel_of(h)));  // left halted
  sub__sndlimit(h, 0);
  sub__sndloop(h);
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(fake.calls("play").back(), "play " + ch + " 88200 -1 -1");
  fake.sounding.clear();
  EXPECT_EQ(func__sndplaying(h), -1);  // a loop counts as playing
  // 88,200 bytes last one second, so the position of a loop is the time since its start and does
  // not wrap at the length.
  fake.now += 5000;
  EXPECT_DOUBLE_EQ(func__sndgetpos(h), 5.0);  // past its length
}

TEST_F(SoundTest, StreamSeekingAndItsPlayLimit) {
  fake.files["m.mp3"] = 1;
  fake.mp3 = true;
  ASSERT_EQ(open("m.mp3", "SETPOS"), 1u);
  // Nothing is sent to the mixer yet; the position is kept and sought when play starts, and the
  // reported position counts from there.
  sub__sndsetpos(1, 2.5);  // stopped: taken at the next play
  EXPECT_TRUE(fake.calls("music seek").empty());
  sub__sndplay(1);
  EXPECT_EQ(fake.calls("music seek").back(), "music seek 2.500000");
  EXPECT_DOUBLE_EQ(func__sndgetpos(1), 2.5);
  sub__sndsetpos(1, 1.0);  // playing: rewind, then seek
  EXPECT_EQ(fake.log[fake.log.size() - 2], "music rewind");
  EXPECT_DOUBLE_EQ(func__sndgetpos(1), 1.0);
  sub__sndsetpos(1, -1);
  EXPECT_EQ(take_error(), 5);
  // A looping stream refuses to seek, even to a position that was accepted before.
  sub__sndloop(1);
  sub__sndsetpos(1, 1);
  EXPECT_EQ(take_error(), 5);
  // The watch stops the stream once it reaches its limit.
  sub__sndlimit(1, 3);
  sub__sndplay(1);
  fake.now += 2900;
  sound_play_limit_check();
  EXPECT_TRUE(fake.music_sounding);
  // Exactly 3000 ms have now passed: reaching the limit is enough, it need not be exceeded.
  fake.now += 100;
  sound_play_limit_check();
  EXPECT_FALSE(fake.music_sounding);
  EXPECT_EQ(music_record.limit_active, 0);
  EXPECT_EQ(take_error(), 0);
}

TEST_F(SoundTest, PlayFileAndPlayCopyCloseWhatTheyPlay) {
  fake.files["s.wav"] = 3000;
  sub__sndplayfile(temp("s.wav"), 1, 0.5, 3);
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(fake.calls("play").size(), 1u);
  // The first file opened lands in record 1, and a record's index is also its mixer channel.
  int32 ch = 1;
  EXPECT_EQ(fake.calls("volume " + std::to_string(ch)).back(), "volume 1 64");
  // The handle is already closed, but its record stays until the sound has ended.
  EXPECT_TRUE(sound_table[ch].close_pending);
  sub__sndplayfile(temp("s.wav"), 1, 2.0, 3);
  EXPECT_EQ(take_error(), 5);
  sub__sndplayfile(temp("nothing.wav"), 1, 0, 0);
  EXPECT_EQ(take_error(), 0);

  fake.files["v.wav"] = 5000;
  uint32 h = open("v.wav", "SYNC,VOL");
  sub__sndplaycopy(h, 0.25, 1);
  // "play ", a one-digit channel and a space make the seven characters skipped, so this holds only
  // for channels below 10.
  EXPECT_EQ(fake.calls("play").back().substr(7), "5000 0 -1");
  size_t plays = fake.calls("play").size();
  // Counts the records in use, since a nonzero handle marks one. Comparing the count before and
  // after shows a leaked copy, which the log of plays would not.
  auto live = [] {
    int32 n = 0;
    for (const sound_record &s : sound_table) n += s.sound_handle != 0;
    return n;
  };
  int32 before = live();
  sub__sndplaycopy(h, 3.0, 1);  // refused volume: the copy is only closed
  EXPECT_EQ(take_error(), 5);
  EXPECT_EQ(fake.calls("play").size(), plays);
  EXPECT_EQ(live(), before);  // the refused copy is gone
}
