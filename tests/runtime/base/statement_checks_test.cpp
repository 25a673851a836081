// The range checks of generated statement code: file numbers and ON selectors
// never wrap when they are narrowed to 32 bits.
#include <gtest/gtest.h>
#include <cmath>
#include "runtime/runtime.h"

TEST(StatementChecks, FileNumbersOutsideThirtyTwoBitsAreBadFileNumbers) {
  const struct {
    int64 n;
    int32 result, err;
  } cases[] = {{1, 1, 0},
               {-5, -5, 0},
               {2147483647LL, 2147483647, 0},
               {-2147483648LL, INT32_MIN, 0},
               {4294967297LL, 0, 52},  // would wrap to 1
               {2147483648LL, 0, 52},  // would wrap negative, a connection
               {-2147483649LL, 0, 52}};
  for (const auto &c : cases) {
    new_error = 0;
    vxevent = 0;
    EXPECT_EQ(vxr_file_number(c.n), c.result) << c.n;
    EXPECT_EQ(new_error, c.err) << c.n;
  }
  new_error = 0;
  vxevent = 0;
}

TEST(StatementChecks, OnSelectorsKeepTheirSignAndRound) {
  const struct {
    long double v;
    int32 result;
  } cases[] = {{1, 1},
               {2.4L, 2},
               {2.6L, 3},
               {2.5L, 2},  // halves to even
               {-0.4L, 0},
               {-1, -1},
               {-3e9L, -1},
               {3e9L, 0},                     // past the range: no position, no error
               {4294967297.0L, 0},            // would wrap to 1
               {18446744073709551615.0L, 0},  // the largest _UNSIGNED _INTEGER64
               {-9223372036854775807.0L, -1},
               {NAN, -1}};
  for (const auto &c : cases) EXPECT_EQ(vxr_on_selector(c.v), c.result) << (double)c.v;
}
