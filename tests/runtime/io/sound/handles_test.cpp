// Sound handles against the fake mixer: requirement lists, numbering, copies,
// closing and the limit of 256 records.
#include "sound_fixture.h"
#include <sys/stat.h>
#include <fstream>
#include "tests/support/temp_path.h"

TEST_F(SoundTest, RequirementListsGiveCapabilitiesOrErrors) {
  fake.files["s.wav"] = 88200;
  struct {
    const char *list;
    bool sound;  // a sound handle results
    int32 capabilities;
    int32 error;
  } cases[] = {
      {" sync , len ", true, 9, 0}, {"SYNC,VOL,PAUSE,LEN", true, 15, 0}, {"sync", true, 1, 0},
      {"SYNC,SYNC", false, 0, 5},   {"SYNC,,LEN", false, 0, 5},          {"SYNC,LOUD", false, 0, 5},
      {"SYNC,", false, 0, 5},       {"SYNC,SETPOS", false, 0, 0},
  };
  for (const auto &c : cases) {
    uint32 h = open("s.wav", c.list);
    EXPECT_EQ(take_error(), c.error) << c.list;
    if (!c.sound) {
      EXPECT_EQ(h, 0u) << c.list;
      continue;
    }
    ASSERT_GE(h, 2u) << c.list;
    EXPECT_EQ(sound_find(h)->capabilities, c.capabilities) << c.list;
    EXPECT_DOUBLE_EQ(sound_find(h)->length_seconds, 1.0);
  }
}

TEST_F(SoundTest, EmptyListOpensTheStreamAndOnlyOne) {
  fake.files["m.ogg"] = 1000;
  EXPECT_EQ(open("m.ogg", ""), 1u);
  EXPECT_EQ(func__sndopen(temp("m.ogg"), nullptr, 0), 0u);
  EXPECT_EQ(take_error(), 5);
  // A closed stream that still plays is ended by the next open.
  sub__sndplay(1);
  sub__sndclose(1);
  EXPECT_TRUE(fake.music_sounding);
  EXPECT_EQ(open("m.ogg", "VOL"), 1u);
  EXPECT_FALSE(fake.music_sounding);
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(music_record.capabilities, 2);
  // SETPOS needs an MP3 stream; LEN measures the stream at open.
  sub__sndclose(1);
  EXPECT_EQ(open("m.ogg", "SETPOS"), 0u);
  fake.mp3 = true;
  EXPECT_EQ(open("m.ogg", "SETPOS,LEN"), 1u);
  EXPECT_EQ(music_record.capabilities, 24);
  EXPECT_NEAR(func__sndlen(1), 1000 / 88200.0, 1e-12);
  EXPECT_EQ(open("missing.ogg", "SYNC"), 0u);
  EXPECT_EQ(take_error(), 0);
}

// A zero byte inside names no file: "Bad file name", never the sound before it,
// for _SNDOPEN and for _SNDPLAYFILE, which opens through it.
TEST_F(SoundTest, ANameWithAZeroByteInsideIsABadFileName) {
  fake.files["s.wav"] = 88200;
  const std::string name("s.wav\0x", 7);
  EXPECT_EQ(open(name, "SYNC"), 0u);
  EXPECT_EQ(take_error(), 64);
  EXPECT_EQ(open(name, ""), 0u);
  EXPECT_EQ(take_error(), 64);
  sub__sndplayfile(temp(name), 1, 0, 0);
  EXPECT_EQ(take_error(), 64);
  EXPECT_TRUE(fake.calls("play").empty());
}

TEST_F(SoundTest, HandleNumbersSkipZeroAndOneWhenTheyWrap) {
  audio_start();  // the silent chunk takes handle 2
  next_sound_handle = 0xFFFFFFFFu;
  uint32 a = open_sound(), b = open_sound();
  EXPECT_EQ(a, 0xFFFFFFFFu);
  EXPECT_EQ(b, 2u);
  EXPECT_EQ(next_sound_handle, 3u);
}

TEST_F(SoundTest, CopiesShareTheDataUntilTheLastCloses) {
  uint32 a = open_sound(4000);
  uint32 c = func__sndcopy(a);
  ASSERT_NE(c, 0u);
  EXPECT_EQ(sound_find(c)->sound_chunk, sound_find(a)->sound_chunk);
  EXPECT_EQ(sound_find(c)->capabilities, 15);
  sub__sndclose(a);
  EXPECT_TRUE(fake.calls("free 4000").empty());
  sub__sndclose(c);
  EXPECT_EQ(fake.calls("free 4000").size(), 1u);
  // Copy of the stream, of an unknown and of a closed handle: error 5.
  for (uint32 h : {1u, 77u, a}) {
    EXPECT_EQ(func__sndcopy(h), 0u);
    EXPECT_EQ(take_error(), 5) << h;
  }
  EXPECT_EQ(func__sndcopy(0), 0u);
  EXPECT_EQ(take_error(), 0);
}

TEST_F(SoundTest, ClosingAPlayingHandleFreesItOnlyOnceItHasEnded) {
  uint32 a = open_sound(1111), b = open_sound(2222);
  sub__sndplay(a);
  sub__sndclose(a);
  EXPECT_EQ(take_error(), 0);
  sub__sndplay(a);
  EXPECT_EQ(take_error(), 5);   // invalid at once
  EXPECT_EQ(channel_of(a), 1);  // but its record lives while it plays
  fake.sounding.clear();
  sub__sndclose(b);  // any later close frees it
  EXPECT_EQ(channel_of(a), -1);
  EXPECT_EQ(fake.calls("free").size(), 2u);
  sub__sndclose(b);
  EXPECT_EQ(take_error(), 5);
}

TEST_F(SoundTest, AClosedLoopingSoundStopsAndIsFreed) {
  uint32 a = open_sound(1234);
  sub__sndloop(a);
  EXPECT_EQ(fake.calls("play").back(), "play 1 1234 -1 -1");
  sub__sndclose(a);
  EXPECT_TRUE(fake.sounding.empty());
  EXPECT_EQ(channel_of(a), -1);
  EXPECT_EQ(fake.calls("free 1234").size(), 1u);
  // The stream likewise.
  fake.files["m.ogg"] = 1000;
  open("m.ogg", "");
  sub__sndloop(1);
  sub__sndclose(1);
  EXPECT_FALSE(fake.music_sounding);
  EXPECT_EQ(music_record.stream, nullptr);
}

TEST_F(SoundTest, TheTableHoldsAtMost256Handles) {
  audio_start();  // the silent chunk holds record 0
  std::vector<uint32> handles;
  for (int32 i = 1; i < SOUND_CHANNELS; i++) handles.push_back(open_sound());
  EXPECT_NE(handles.back(), 0u);
  EXPECT_EQ(open_sound(), 0u);
  EXPECT_EQ(func__sndcopy(handles[0]), 0u);
  uint8 *samples = (uint8 *)calloc(4, 1);
  EXPECT_EQ(sound_chunk_open(samples, 4), 0u);
  free(samples);
  EXPECT_EQ(take_error(), 0);
}

TEST_F(SoundTest, CloseAllStopsAndFreesEverything) {
  uint32 a = open_sound(1000), b = func__sndcopy(a);
  fake.files["m.ogg"] = 1;
  open("m.ogg", "");
  sub__sndloop(b);
  sub__sndplay(1);
  sound_close_all();
  EXPECT_TRUE(fake.sounding.empty());
  EXPECT_FALSE(fake.music_sounding);
  EXPECT_EQ(fake.chunks_live, 0);
  EXPECT_EQ(tone_queue.read, tone_queue.write);
  for (uint32 h : {a, b, 1u}) {
    sub__sndplay(h);
    EXPECT_EQ(take_error(), 5) << h;
  }
}

TEST_F(SoundTest, AFileNameWrittenInAnotherCaseFindsTheOneMatch) {
  std::string dir = test_temp_path("sounds");
  mkdir(dir.c_str(), 0777);
  for (const char *f : {"BEEP.WAV", "Two.wav", "TWO.WAV"})
    std::ofstream(dir + "/" + f) << std::string(12, 'x');  // 12 bytes reach the mixer
  for (const char *f : {"/BEEP.WAV", "/Two.wav", "/TWO.WAV"}) fake.files[dir + f] = 100;
  EXPECT_NE(open(dir + "/beep.wav", "SYNC"), 0u);
  // Two entries differ only in case: the name stays as written and is not found.
  EXPECT_EQ(open(dir + "/two.wav", "SYNC"), 0u);
  EXPECT_NE(open(dir + "/TWO.WAV", "SYNC"), 0u);
}
