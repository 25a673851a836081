// The sound tests' fake mixer, which records what it is asked to do and plays on
// a clock that the test moves, and the fixture that installs it.
#pragma once
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "runtime/runtime.h"
#include "runtime/io/sound/sound_state.h"

// A chunk keeps a copy of the runtime's samples for the tests to read.
struct fake_chunk : mixer_chunk {
  // Holds raw bytes, zeros included, and outlives the buffer that the runtime passed in.
  std::string samples;
};

// Calls that act on sounds mostly add a line of text to the log, and tests compare those lines. No
// sound ends by itself: it plays until it is halted or the test clears the playing state.
struct fake_mixer : sound_mixer {
  std::vector<std::string> log;
  std::map<std::string, uint32> files;  // loadable names and their sizes in bytes
  std::set<int32> sounding;             // channels that still play
  // The test sets mp3 to choose what music_seekable answers.
  bool music_sounding = false, mp3 = false;
  uint32 now = 1000;
  mixer_hook hooked = nullptr;
  // Raised by both ways of making a chunk and lowered by chunk_free, so 0 means that every chunk
  // was given back.
  int32 chunks_live = 0;

  void note(const std::string &s) { log.push_back(s); }
  bool open() override { return true; }
  // Copies the samples and neither keeps nor frees the pointer. Nothing is logged here; the size
  // identifies the chunk in later entries.
  mixer_chunk *chunk_raw(uint8 *samples, uint32 bytes) override {
    auto *c = new fake_chunk;
    c->bytes = bytes;
    c->samples.assign((const char *)samples, bytes);
    chunks_live++;
    return c;
  }
  mixer_chunk *chunk_load(const std::string &path) override {
    auto f = files.find(path);
    // A name missing from files is how a test makes loading fail, and such a failure does not
    // count as a live chunk.
    if (f == files.end()) return nullptr;
    chunks_live++;
    // A loaded chunk is a plain mixer_chunk with a size only, so it must not be cast to fake_chunk
    // to read samples.
    auto *c = new mixer_chunk;
    c->bytes = f->second;
    return c;
  }
  void chunk_free(mixer_chunk *c) override {
    // The size has to be read before the chunk is deleted.
    note("free " + std::to_string(c->bytes));
    chunks_live--;
    delete c;
  }
  void volume(int32 ch, int32 v) override { note("volume " + std::to_string(ch) + " " + std::to_string(v)); }
  // Logs channel, bytes, loops and ticks, as in "play 1 400 0 -1", and returns the channel it was
  // given without choosing one.
  int32 play(int32 ch, mixer_chunk *c, int32 loops, int32 ticks) override {
    note("play " + std::to_string(ch) + " " + std::to_string(c->bytes) + " " + std::to_string(loops) + " " +
         std::to_string(ticks));
    sounding.insert(ch);
    return ch;
  }
  void halt(int32 ch) override {
    note("halt " + std::to_string(ch));
    sounding.erase(ch);
  }
  bool playing(int32 ch) override { return sounding.count(ch) != 0; }
  // A paused channel stays in the sounding set, so playing() still returns true for it.
  void pause(int32 ch) override { note("pause " + std::to_string(ch)); }
  void resume(int32 ch) override { note("resume " + std::to_string(ch)); }
  void position(int32 ch, int16 angle, uint8 distance) override {
    note("position " + std::to_string(ch) + " " + std::to_string(angle) + " " + std::to_string(distance));
  }
  mixer_music *music_load(const std::string &path) override {
    if (!files.count(path)) return nullptr;
    return new mixer_music;
  }
  void music_free(mixer_music *m) override {
    note("music free");
    // Freeing music also stops it, without a separate "music halt" entry.
    music_sounding = false;
    delete m;
  }
  bool music_seekable(mixer_music *) override { return mp3; }
  int32 music_play(mixer_music *, int32 loops) override {
    note("music play " + std::to_string(loops));
    music_sounding = true;
    return 0;
  }
  void music_halt() override {
    note("music halt");
    music_sounding = false;
  }
  bool music_playing() override { return music_sounding; }
  void music_pause() override { note("music pause"); }
  void music_resume() override { note("music resume"); }
  void music_volume(int32 v) override { note("music volume " + std::to_string(v)); }
  void music_rewind() override { note("music rewind"); }
  // The number is logged with six decimals: 1.5 gives "music seek 1.500000".
  void music_seek(double s) override { note("music seek " + std::to_string(s)); }
  void hook(mixer_hook f) override {
    note(f ? "hook on" : "hook off");
    // Kept so that a test can call the hook itself, since the fake never does.
    hooked = f;
  }
  void lock_audio() override {}
  void unlock_audio() override {}
  uint32 ticks() override { return now; }
  // Moves the clock on at once, so waits that use this call take no real time.
  void delay(uint32 ms) override { now += ms; }

  // The log entries that start with the prefix, in order.
  std::vector<std::string> calls(const std::string &prefix) const {
    std::vector<std::string> out;
    // Matches plain text from the start of an entry: "free" leaves out "music free", but "play 1"
    // also takes in "play 10 400 0 -1". A space after the number prevents that.
    for (const auto &s : log)
      if (s.compare(0, prefix.size(), prefix) == 0) out.push_back(s);
    return out;
  }
};

class SoundTest : public ::testing::Test {
 protected:
  // A new fake for each test, so logs, files and the clock do not carry over.
  fake_mixer fake;
  void SetUp() override {
    strings_init();
    new_error = 0;
    sound_mixer_install(&fake);
  }
  void TearDown() override {
    // The fake is destroyed with the fixture after this call, so the runtime's pointer to it is
    // replaced first.
    sound_mixer_install(nullptr);
    new_error = 0;
  }
  // Clears the error as it reads it, so the next check sees only what happened since.
  static int32 take_error() {
    int32 e = new_error;
    new_error = 0;
    return e;
  }
  static vxs *temp(const std::string &text) { return vxs_new_txt_len(text.data(), (uint32)text.size()); }
  uint32 open(const std::string &name, const std::string &requirements) {
    return func__sndopen(temp(name), temp(requirements), 1);
  }
  // A sound handle from a loadable file of the given bytes, with VOL, PAUSE and LEN.
  uint32 open_sound(uint32 bytes = 88200) {
    // A second call replaces the size under the same name, while chunks already loaded keep
    // theirs.
    fake.files["s.wav"] = bytes;
    return open("s.wav", "SYNC,VOL,PAUSE,LEN");
  }
  static int32 channel_of(uint32 handle) {
    // Returns the first match or -1. Handle 0 finds the first record whose handle is 0, which is
    // how a test sees that a record is free again.
    for (int32 i = 0; i < SOUND_CHANNELS; i++)
      if (sound_table[i].sound_handle == handle) return i;
    return -1;
  }
};
