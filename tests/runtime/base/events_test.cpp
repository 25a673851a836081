// The statement event check and the event traps, driven directly: the handler
// dispatch below records what runs.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include "runtime/runtime.h"
#include "tests/support/main_module.h"

static std::vector<std::string> ran;
static std::function<void(int32, int32)> inside_handler;

void event_trap_run(int32 kind, int32 handler, int64 argument) {
  const char *names[] = {"", "strig", "key", "timer"};
  ran.push_back(std::string(names[kind]) + std::to_string(handler) + ":" + std::to_string(argument));
  if (inside_handler) inside_handler(kind, handler);
}

class Events : public ::testing::Test {
 protected:
  void SetUp() override {
    ran.clear();
    inside_handler = nullptr;
    test_main_module = nullptr;
    new_error = 0;
    vxevent = 0;
    error_goto_line = error_handling = error_retry = 0;
    for (auto &t : strig_traps) t.handler = 0, t.state = TRAP_OFF, t.pending = 0;
    for (auto &t : key_traps) t.handler = 0, t.state = TRAP_OFF, t.pending = 0;
    event_traps_init();
  }
};

TEST_F(Events, StrigThenKeyThenTimerOneAtATime) {
  onkey_setup(3, 30, 0);
  sub_key(3, TRAP_ACTION_ON);
  onkey_setup(1, 10, 0);
  sub_key(1, TRAP_ACTION_ON);
  onstrig_setup(0, 0, 0, 7, 5);  // button 1 of the first controller
  sub_strig(0, 0, TRAP_ACTION_ON, 1);
  ontimer_setup(0, 1.0, 9, 0);
  sub_timer(0, TRAP_ACTION_ON, 1);
  key_trap_mark(3);
  key_trap_mark(3);
  key_trap_mark(1);
  strig_trap_mark(0, 0);
  timer_scan(5.0);
  ASSERT_EQ(vxevent, 1);
  evnt(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"strig7:5", "key10:0", "key30:0", "key30:0", "timer9:0"}));
  EXPECT_EQ(vxevent, 0);
  EXPECT_EQ(r, 0);
}

TEST_F(Events, NoTrapsWhileAnErrorIsPendingOrItsHandlerRuns) {
  onkey_setup(2, 20, 0);
  sub_key(2, TRAP_ACTION_ON);
  key_trap_mark(2);
  error_goto_line = 1;
  test_main_module = [](void *) -> void * {
    // The ON ERROR handler: its own statements' checks run no trap.
    EXPECT_EQ(error_occurred, 1);
    error_occurred = 0;
    error_handling = 1;
    EXPECT_EQ(error_err, 53);
    evnt(2);
    EXPECT_TRUE(ran.empty());
    error_handling = 0;  // RESUME NEXT
    error_err = 0;
    return nullptr;
  };
  error(53);
  evnt(100);
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(error_line, 100);
  EXPECT_EQ(new_error, 0);
  EXPECT_EQ(r, 0);
  evnt(101);  // the next statement runs the waiting trap
  EXPECT_EQ(ran, std::vector<std::string>{"key20:0"});
}

TEST_F(Events, ResumeRetriesTheFailedStatement) {
  error_goto_line = 1;
  test_main_module = [](void *) -> void * {
    error_occurred = 0;
    error_retry = 1;  // RESUME
    vxevent = 1;
    return nullptr;
  };
  error(5);
  evnt(7);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(error_retry, 0);
}

// RESUME label: the handler's call returns with its target set, and the failing
// statement's frame is left by unwinding, so the main module can be entered again.
TEST_F(Events, ResumeLabelUnwindsTheFailingFrame) {
  error_goto_line = 1;
  test_main_module = [](void *) -> void * {
    error_occurred = 0;
    error_handling = 0;
    error_resume_label = 4;
    return nullptr;
  };
  error(5);
  EXPECT_THROW(evnt(7), resume_unwind);
  EXPECT_EQ(error_resume_label, 4);
  EXPECT_EQ(new_error, 0);
  error_resume_label = 0;
}

// RESUME in a routine the handler called: the handler's call ends there, the
// retry (or not) is the form's, and the pools the routine's frame took from, which
// its exit never put back, are where the failed statement's frame had them.
TEST_F(Events, ResumeFromARoutineEndsTheHandlersCall) {
  strings_init();
  error_goto_line = 1;
  static uint8 *pool;
  static int32 conventional;
  static uint32 temporaries;
  for (int32 retry : {1, 0}) {
    SCOPED_TRACE(retry);
    pool = mem_static_pointer, conventional = cmem_sp, temporaries = vxs_tmp_list_nexti;
    static int32 form;
    form = retry;
    test_main_module = [](void *) -> void * {
      error_occurred = 0;
      error_handling = 1;
      mem_static_malloc(64);  // the routine's frame takes from each pool
      cmem_sp -= 16;
      vxs_new_txt_len("temporary", 9);
      error_handling = 0;
      if (form) error_retry = 1, vxevent = 1;
      resume_from_routine();
    };
    error(5);
    evnt(7);
    EXPECT_EQ(r, retry);
    EXPECT_EQ(error_retry, 0);
    EXPECT_EQ(new_error, 0);
    EXPECT_EQ(mem_static_pointer, pool);
    EXPECT_EQ(cmem_sp, conventional);
    EXPECT_EQ(vxs_tmp_list_nexti, temporaries);
  }
}

TEST_F(Events, HandlersOfAKindDoNotNestButOthersMay) {
  onkey_setup(1, 1, 0);
  onkey_setup(2, 2, 0);
  sub_key(0, TRAP_ACTION_ON);
  ontimer_setup(0, 1.0, 3, 0);
  sub_timer(0, TRAP_ACTION_ON, 1);
  inside_handler = [](int32 kind, int32 handler) {
    if (handler != 1) return;
    key_trap_mark(2);
    timer_scan(100.0);
    evnt(5);  // inside the KEY handler: the timer may run, KEY 2 waits
  };
  key_trap_mark(1);
  evnt(4);
  EXPECT_EQ(ran, (std::vector<std::string>{"key1:0", "timer3:0", "key2:0"}));
}

TEST_F(Events, StoppedTrapKeepsOneEventAndOnRunsIt) {
  onkey_setup(5, 50, 0);
  sub_key(5, TRAP_ACTION_STOP);
  for (int i = 0; i < 5; i++) key_trap_mark(5);
  evnt(1);
  EXPECT_TRUE(ran.empty());
  sub_key(5, TRAP_ACTION_ON);
  EXPECT_EQ(vxevent, 1);
  evnt(2);
  EXPECT_EQ(ran.size(), 1u);

  ran.clear();
  for (int i = 0; i < 5; i++) key_trap_mark(5);
  evnt(3);
  EXPECT_EQ(ran.size(), 5u);

  ran.clear();
  for (int i = 0; i < 300; i++) key_trap_mark(5);  // the count saturates at 255
  EXPECT_EQ(key_traps[5].pending, 255);
  sub_key(5, TRAP_ACTION_OFF);  // OFF forgets waiting events
  EXPECT_EQ(key_traps[5].pending, 0);
  key_trap_mark(5);
  EXPECT_EQ(key_traps[5].pending, 0);
}

TEST_F(Events, StrigNumbersAndDevices) {
  struct {
    int32 n, device, device_given, record, error;
  } cases[] = {
      {0, 0, 0, 0, 0},                                                // button 1, first controller
      {4, 0, 0, 1, 0},                                                // button 2, first controller
      {2, 0, 0, 256, 0},                                              // button 1, second controller
      {6, 0, 0, 257, 0},                                              // button 2, second controller
      {4, 1, 1, 1, 0},                                                // ON STRIG(4, 1)
      {8, 3, 1, 512 + 2, 0},                                          // any even n with a device
      {1, 0, 0, -1, 5},                                               // odd
      {-2, 0, 0, -1, 5},     {65536, 0, 0, -1, 5}, {0, 0, 1, -1, 5},  // device 0
      {0, 300, 1, -1, 0},                                             // beyond 256 controllers: ignored
  };
  for (auto &c : cases) {
    SetUp();
    onstrig_setup(c.n, c.device, c.device_given, 4, 0);
    EXPECT_EQ(new_error, c.error) << c.n << "," << c.device;
    for (int32 i = 0; i < strig_trap_count; i++)
      if (strig_traps[i].handler) {
        EXPECT_EQ(i, c.record) << c.n << "," << c.device;
      }
    if (c.record >= 0) {
      EXPECT_EQ(strig_traps[c.record].handler, 4);
    }
  }
}

TEST_F(Events, KeyAndTimerNumbersAreChecked) {
  struct {
    std::function<void()> call;
    int32 error;
  } cases[] = {
      {[] { onkey_setup(0, 1, 0); }, 5},
      {[] { onkey_setup(32, 1, 0); }, 5},
      {[] { onkey_setup(31, 1, 0); }, 0},
      {[] { sub_key(32, 1); }, 5},
      {[] { sub_key(0, 1); }, 0},
      {[] { sub_timer(0, TRAP_ACTION_FREE, 1); }, 5},
      {[] { sub_timer(99, TRAP_ACTION_ON, 1); }, 5},
      {[] { ontimer_setup(99, 1, 1, 0); }, 5},
  };
  for (auto &c : cases) {
    new_error = 0;
    c.call();
    EXPECT_EQ(new_error, c.error);
  }
  new_error = 0;
}

TEST_F(Events, FreeTimerReusesTheLastFreedNumberFirst) {
  std::vector<int32> numbers;
  for (int i = 0; i < 6; i++) numbers.push_back(func__freetimer());
  EXPECT_EQ(numbers, (std::vector<int32>{1, 2, 3, 4, 5, 6}));
  sub_timer(3, TRAP_ACTION_FREE, 1);
  sub_timer(5, TRAP_ACTION_FREE, 1);
  EXPECT_EQ(func__freetimer(), 5);
  EXPECT_EQ(func__freetimer(), 3);
  EXPECT_EQ(func__freetimer(), 7);
  sub_timer(3, TRAP_ACTION_FREE, 1);
  sub_timer(3, TRAP_ACTION_ON, 1);  // no longer in use
  EXPECT_EQ(new_error, 5);
  new_error = 0;
}

TEST_F(Events, TimerFiresOnceAfterOnAndThenEachInterval) {
  // ON TIMER(1) in a program that has run for 10 s: due at once, then every second.
  ontimer_setup(0, 1.0, 1, 0);
  sub_timer(0, TRAP_ACTION_ON, 1);
  timer_scan(10.0);
  evnt(1);
  timer_scan(10.5);
  evnt(1);
  timer_scan(11.01);
  evnt(1);
  EXPECT_EQ(ran.size(), 2u);
  // TIMER OFF, TIMER ON: due at once again.
  sub_timer(0, TRAP_ACTION_OFF, 1);
  sub_timer(0, TRAP_ACTION_ON, 1);
  timer_scan(11.2);
  evnt(1);
  EXPECT_EQ(ran.size(), 3u);
  // Stopped: marked when due, run at the next statement after TIMER ON.
  sub_timer(0, TRAP_ACTION_STOP, 1);
  timer_scan(13.0);
  evnt(1);
  EXPECT_EQ(ran.size(), 3u);
  sub_timer(0, TRAP_ACTION_ON, 1);
  EXPECT_EQ(vxevent, 1);
  evnt(1);
  EXPECT_EQ(ran.size(), 4u);
  // Missed intervals are not counted: one event however long the gap.
  timer_scan(50.0);
  timer_scan(60.0);
  evnt(1);
  evnt(1);
  EXPECT_EQ(ran.size(), 5u);
}

TEST_F(Events, PauseHoldsTheProgramUntilCleared) {
  pause_mask.fetch_or(1);
  std::atomic<bool> done{false};
  std::thread releaser([&] {
    SDL_Delay(50);
    done = true;
    pause_mask.fetch_and(~1);
  });
  evnt(1);
  EXPECT_TRUE(done);
  releaser.join();
}
