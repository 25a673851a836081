// The tone queue against the fake mixer: the silence goes first, slots play in
// order, a finished slot is closed when the next starts, and a waiting statement
// is released when its own slot starts.
#include <cstdlib>
#include "sound_fixture.h"
#include "runtime/base/thread_flags.h"

class ToneQueueTest : public SoundTest {
 protected:
  uint32 queue(uint32 bytes, bool wait) {
    uint32 h = sound_chunk_open((uint8 *)calloc(bytes, 1), bytes);
    tone_queue_append(h, wait);
    return h;
  }
  void end_playing() { fake.sounding.clear(); }
  std::vector<std::string> plays() const { return fake.calls("play"); }
};

TEST_F(ToneQueueTest, SlotsPlayInOrderAndFinishedOnesAreReleased) {
  queue(400, false);
  queue(800, true);
  EXPECT_EQ(pause_mask.load() & 2, 2);
  EXPECT_EQ(plays().size(), 0u);  // the window loop starts them
  tone_queue_serve();
  EXPECT_EQ(plays(), std::vector<std::string>{"play 0 32768 0 -1"});  // the silence first
  tone_queue_serve();
  EXPECT_EQ(plays().size(), 1u);  // still playing
  end_playing();
  tone_queue_serve();
  EXPECT_EQ(plays().back(), "play 1 400 0 -1");
  EXPECT_EQ(fake.calls("free").back(), "free 32768");
  EXPECT_EQ(pause_mask.load() & 2, 2);
  end_playing();
  tone_queue_serve();
  EXPECT_EQ(plays().back(), "play 2 800 0 -1");
  EXPECT_EQ(pause_mask.load() & 2, 0);  // released when its own slot starts
  EXPECT_EQ(tone_queue.awaited, -1);
  end_playing();
  tone_queue_serve();  // the queue is empty: the last one stays open
  EXPECT_EQ(fake.calls("free").size(), 2u);
  EXPECT_EQ(channel_of(0), 0);  // record 0 is free again
}

TEST_F(ToneQueueTest, IndicesWrapFromTheLastSlot) {
  audio_start();
  tone_queue_empty();
  sound_close_all();
  tone_queue.read = tone_queue.write = TONE_QUEUE_SLOTS - 1;
  uint32 a = queue(40, false), b = queue(80, true);
  EXPECT_EQ(tone_queue.write, 1);
  tone_queue_serve();
  EXPECT_EQ(tone_queue.read, 0);
  EXPECT_EQ(plays().back(), "play " + std::to_string(channel_of(a)) + " 40 0 -1");
  end_playing();
  tone_queue_serve();
  EXPECT_EQ(plays().back(), "play " + std::to_string(channel_of(b)) + " 80 0 -1");
  EXPECT_EQ(tone_queue.read, 1);
  EXPECT_EQ(pause_mask.load() & 2, 0);
}

TEST_F(ToneQueueTest, ClearEmptiesTheQueueAndClosesItsSounds) {
  queue(400, false);
  tone_queue_serve();
  sound_close_all();
  EXPECT_EQ(tone_queue.read, tone_queue.write);
  EXPECT_EQ(tone_queue.started, 0);
  EXPECT_EQ(fake.chunks_live, 0);
  tone_queue_serve();
  EXPECT_EQ(plays().size(), 1u);
}
