// Raising errors, the error texts and _EXIT, in-process.
#include <gtest/gtest.h>
#include <string>
#include "runtime/runtime.h"

// In {53, 5, 53} the second error is dropped, and in {0, 53, 5} the 0 has already become 5, so the
// 53 comes too late.
TEST(Errors, FirstErrorOfAStatementIsKeptAndBelowOneIsFive) {
  struct {
    int32 first, second, kept;
  } cases[] = {{53, 5, 53}, {0, 53, 5}, {-3, 0, 5}, {258, 1, 258}};
  for (auto &c : cases) {
    new_error = 0;
    vxevent = 0;
    error(c.first);
    // Raising an error also sets vxevent, the flag that makes the statement check look for waiting
    // work.
    EXPECT_EQ(vxevent, 1);
    error(c.second);
    EXPECT_EQ(new_error, c.kept) << c.first;
  }
  // These tests have no fixture, so the globals must be put back by hand for the tests that
  // follow.
  new_error = 0;
  vxevent = 0;
}

// Numbers without a text of their own, such as 15, 21, 300 and 0, share one fallback.
TEST(Errors, MessageTexts) {
  struct {
    int32 n;
    const char *text;
  } cases[] = {{1, "NEXT without FOR"},    {5, "Illegal function call"},
               {53, "File not found"},     {69, "Communication-buffer overflow"},
               {72, "Disk-media error"},   {75, "Path/File access error"},
               {76, "Path not found"},     {258, "Invalid handle"},
               {15, "Unprintable error"},  {21, "Unprintable error"},
               {300, "Unprintable error"}, {0, "Unprintable error"}};
  for (auto &c : cases) EXPECT_STREQ(error_message(c.n), c.text) << c.n;
}

TEST(Errors, FatalNumbers) {
  for (int32 n = 0; n < 600; n++) {
    // 258 is left out on purpose: it sits between fatal numbers but can be handled.
    bool fatal = n == 256 || n == 257 || n == 259 || n == 260 || (n >= 502 && n <= 517);
    EXPECT_EQ(error_is_fatal(n), fatal) << n;
  }
}

TEST(Errors, ExitReturnsEachRequestOnce) {
  exit_enabled = 0;
  exit_requests = 0;
  // The first call returns 0 and switches exit_enabled on.
  EXPECT_EQ(func__exit(), 0);
  EXPECT_EQ(exit_enabled, 1);
  exit_requests.fetch_or(1);
  exit_requests.fetch_or(2);
  // Requests gather as bits, 1 | 2 giving 3, and reading them clears them.
  EXPECT_EQ(func__exit(), 3);
  EXPECT_EQ(func__exit(), 0);
  exit_enabled = 0;
}

TEST(Errors, ErrAndErlReadTheHandledError) {
  error_err = 62;
  error_erl = 1030;
  error_line = 17;
  EXPECT_EQ(get_error_err(), 62);
  EXPECT_EQ(get_error_erl(), 1030);
  EXPECT_EQ(func__errorline(), 17);
  error_err = 0;
  error_erl = 0;
}
