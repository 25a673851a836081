// The hand-over wait: a waiter goes on as soon as another thread stores its flag
// and wakes it, not when its upper bound runs out; a flag stored without a wake
// is still seen by the bound.
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <thread>
#include "runtime/base/thread_flags.h"

namespace {
double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

TEST(ThreadWake, AWokenWaitGoesOnBeforeItsBound) {
  std::atomic<int> flag{0};
  auto start = std::chrono::steady_clock::now();
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    flag = 1;
    threads_wake();
  });
  EXPECT_TRUE(threads_wait_until([&] { return flag == 1; }, 20000));
  EXPECT_LT(seconds_since(start), 10.0);  // far below the bound: the wake was not lost
  writer.join();
}

TEST(ThreadWake, ManyHandOversInTurnLoseNoWake) {
  // Two threads hand a counter back and forth; a lost wake would stall a turn
  // until its 20 s bound.
  std::atomic<int> turn{0};
  auto start = std::chrono::steady_clock::now();
  std::thread other([&] {
    for (int i = 1; i < 2000; i += 2) {
      threads_wait_until([&] { return turn == i; }, 20000);
      turn = i + 1;
      threads_wake();
    }
  });
  for (int i = 0; i < 2000; i += 2) {
    ASSERT_TRUE(threads_wait_until([&] { return turn == i; }, 20000));
    turn = i + 1;
    threads_wake();
  }
  other.join();
  EXPECT_EQ(turn, 2000);
  EXPECT_LT(seconds_since(start), 15.0);
}

TEST(ThreadWake, AFlagWithoutAWakeIsSeenAtTheBoundAndAnUnmetOneTimesOut) {
  std::atomic<int> flag{0};
  std::thread writer([&] { flag = 1; });
  writer.join();
  EXPECT_TRUE(threads_wait_until([&] { return flag == 1; }, 50));
  EXPECT_FALSE(threads_wait_until([] { return false; }, 30));
}
