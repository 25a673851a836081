// TIMER, _LIMIT, SLEEP, _DELAY, DATE$ and TIME$ against a clock the test drives:
// ticks advance only when the runtime sleeps, and the calendar is fixed.
#include <gtest/gtest.h>
#include <sys/time.h>
#include <cmath>
#include <string>
#include <vector>
#include "runtime/runtime.h"

// The fakes below replace the runtime's clock, calendar and sleep, so the tests need no real
// waiting except the one that reads the system clock. Each sleep asked for is recorded in sleeps
// and moves fake_ticks on, and the tests check both. SetUp installs the fakes before
// clock_base_take, because TIMER counts on from the calendar time taken there, and TearDown puts
// the system clock back for later tests.
static uint64 fake_ticks = 0;
static std::vector<uint64> sleeps;
static struct tm fake_tm;
static bool fake_tm_ok = true;
static int32 fake_ms = 0;
static int32 wake_after_sleeps = -1;  // a key press after this many sleeps

static uint64 fake_ticks_ms() { return fake_ticks; }
static bool fake_local_time(struct tm *out, int32 *ms) {
  *out = fake_tm;
  if (ms) *ms = fake_ms;
  return fake_tm_ok;
}
// A sleep of 0 still moves the clock by 1 ms, so a loop that polls with zero sleeps reaches its
// deadline. The key press depends on the number of entries in sleeps, so clearing that vector
// restarts the count.
static void fake_sleep(uint64 ms) {
  sleeps.push_back(ms);
  fake_ticks += ms ? ms : 1;
  if (wake_after_sleeps >= 0 && (int32)sleeps.size() >= wake_after_sleeps) sleep_wake = 1;
}

static std::string text(vxs *s) { return std::string((const char *)s->chr, s->len); }

class Time : public ::testing::Test {
 protected:
  void SetUp() override {
    strings_init();
    runtime_clock = {fake_ticks_ms, fake_local_time, fake_sleep};
    fake_ticks = 5000;
    sleeps.clear();
    fake_tm = {};
    fake_tm.tm_year = 2031 - 1900, fake_tm.tm_mon = 2, fake_tm.tm_mday = 5;
    fake_tm.tm_hour = 9, fake_tm.tm_min = 7, fake_tm.tm_sec = 3;
    fake_tm_ok = true;
    fake_ms = 250;
    wake_after_sleeps = -1;
    new_error = 0;
    stop_program = 0;
    limit_last_ms = 0;
    clock_base_take();
  }
  void TearDown() override {
    runtime_clock = system_clock;
    new_error = 0;
  }
};

TEST_F(Time, TimerCountsBiosTicksInSinglePrecision) {
  double tod = (9 * 3600 + 7 * 60 + 3) + 0.25;
  EXPECT_DOUBLE_EQ(func_timer(0.001, 1), tod);
  double ticks = func_timer(0, 0);
  // Without a step, the time is rounded to a whole tick of 1/18.2 s and then to a float: 32823.25
  // * 18.2 = 597383.15, so tick 597383, about 32823.242.
  EXPECT_EQ(ticks, (double)(float)(std::nearbyint(tod * 18.2) / 18.2));
  EXPECT_LT(std::fabs(ticks - tod), 1 / 18.2);
  fake_ticks += 1234;
  EXPECT_DOUBLE_EQ(func_timer(0.001, 1), tod + 1.234);
  // A step rounds to its nearest multiple: 32824.484 becomes 32824.5.
  EXPECT_DOUBLE_EQ(func_timer(0.5, 1), std::nearbyint((tod + 1.234) * 2) / 2);
}

TEST_F(Time, TimerWrapsAtMidnight) {
  fake_tm.tm_hour = 23, fake_tm.tm_min = 59, fake_tm.tm_sec = 59, fake_ms = 900;
  // SetUp took its base at 09:07:03, so the new calendar time counts only once the base is taken
  // again.
  clock_base_take();
  EXPECT_NEAR(func_timer(0.001, 1), 86399.9, 1e-9);
  fake_ticks += 200;
  EXPECT_NEAR(func_timer(0.001, 1), 0.1, 1e-9);
}

TEST_F(Time, TimerStepMustBePositive) {
  for (double step : {0.0, -1.0}) {
    new_error = 0;
    EXPECT_EQ(func_timer(step, 1), 0);
    EXPECT_EQ(new_error, 5);
  }
  // new_error is still 5 from the loop, so even a valid step gives 0.
  EXPECT_EQ(func_timer(0.001, 1), 0);  // 0 while an error is pending
}

TEST_F(Time, TimerFollowsTheWallClock) {
  runtime_clock = system_clock;
  clock_base_take();
  timeval tv;
  gettimeofday(&tv, nullptr);
  struct tm local;
  time_t t = tv.tv_sec;
  localtime_r(&t, &local);
  double wall = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec + tv.tv_usec / 1e6;
  double timer = func_timer(0.001, 1);
  if (wall - timer > 43200) wall -= 86400;  // midnight between the readings
  EXPECT_NEAR(timer, wall, 0.005);
}

TEST_F(Time, DateAndTimeTexts) {
  EXPECT_EQ(text(func_date()), "03-05-2031");
  EXPECT_EQ(text(func_time()), "09:07:03");
  vxs *any = vxs_new_txt("12-31-1999");
  // Assigning DATE$ or TIME$ is accepted without an error and changes neither reading.
  sub_date(any);
  sub_time(any);
  EXPECT_EQ(text(func_date()), "03-05-2031");
  EXPECT_EQ(new_error, 0);
  fake_tm_ok = false;
  EXPECT_EQ(text(func_time()), "");
  EXPECT_EQ(new_error, 5);
}

TEST_F(Time, LimitPacesFramesAndRestartsAfterALateOne) {
  sub__limit(60);  // first call: the schedule starts, no sleep
  EXPECT_TRUE(sleeps.empty());
  fake_ticks += 5;  // a 5 ms body
  sub__limit(60);
  ASSERT_EQ(sleeps.size(), 1u);
  EXPECT_EQ(sleeps[0], 12u);  // 16.67 - 5 + 1, truncated
  // The next pass comes at most 20 ms after this point, under 4 ms late for a 16.67 ms frame, so
  // the schedule moves by exactly one frame instead of jumping to the current time.
  double last = limit_last_ms;
  fake_ticks = (uint64)last + 20;  // late by under 16 ms: the schedule is kept
  sleeps.clear();
  sub__limit(60);
  EXPECT_TRUE(sleeps.empty());
  EXPECT_DOUBLE_EQ(limit_last_ms, last + 1000.0 / 60);
  fake_ticks += 40;  // a 40 ms pass starts a new schedule
  sub__limit(60);
  EXPECT_TRUE(sleeps.empty());
  EXPECT_DOUBLE_EQ(limit_last_ms, (double)fake_ticks);
  // A positive rate can be refused too: 0.01 frames a second would mean 100000 ms a frame.
  for (double bad : {0.0, -5.0, 0.01}) {
    new_error = 0;
    sub__limit(bad);
    EXPECT_EQ(new_error, 5) << bad;
  }
}

TEST_F(Time, SleepEndsAtItsDeadlineOrAKey) {
  uint64 start = fake_ticks;
  sub_sleep(2, 1);
  EXPECT_GE(fake_ticks - start, 2000u);
  EXPECT_LT(fake_ticks - start, 2040u);

  start = fake_ticks;
  // sleeps still holds the entries of the first SLEEP, so the key is counted from its present
  // size.
  wake_after_sleeps = (int32)sleeps.size() + 10;  // a key after ten 32 ms steps
  sub_sleep(2, 1);
  EXPECT_LT(fake_ticks - start, 400u);

  // A key press left over from the call before must not end the new wait, hence exactly 50 sleeps.
  for (int32 passed : {0, 1}) {  // SLEEP and SLEEP 0 wait for a key only
    sleeps.clear();
    wake_after_sleeps = 50;
    sub_sleep(0, passed);
    EXPECT_EQ(sleeps.size(), 50u);
  }
  wake_after_sleeps = -1;
  // 4294967000 ms is still just below 2^32, yet it is already refused with error 6.
  sub_sleep(4294967, 1);
  EXPECT_EQ(new_error, 6);
}

// No key press is set up here, so only the stop flag can end the SLEEP without a time.
TEST_F(Time, SleepAndDelayEndWhenTheProgramStops) {
  stop_program = 1;
  uint64 start = fake_ticks;
  sub_sleep(100, 1);
  sub_sleep(0, 0);
  sub__delay(1000);
  EXPECT_LT(fake_ticks - start, 100u);
  stop_program = 0;
}

TEST_F(Time, DelaySleepsTruncatedMilliseconds) {
  auto slept = [] {
    uint64 sum = 0;
    for (uint64 ms : sleeps) sum += ms;
    return sum;
  };
  // Half a millisecond truncates to 0. The sum runs over the whole test, so the next check sees 0
  // + 250.
  sub__delay(0.0005);
  EXPECT_EQ(slept(), 0u);
  sub__delay(0.25);
  EXPECT_EQ(slept(), 250u);
  // 2147483.648 s is 2^31 ms, one more than an int32 holds. NaN is tried with both signs and must
  // be refused like the rest.
  for (double bad : {-1.0, 2147483.648, std::nan(""), -std::nan(""), HUGE_VAL}) {
    new_error = 0;
    sub__delay(bad);
    EXPECT_EQ(new_error, 5) << bad;
  }
}
