// STR$ of every type, HEX$ and OCT$ widths.
#include <gtest/gtest.h>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>
#include "string_fixture.h"

namespace {

using NumberText = StringFixture;

// A number that is not negative gets a blank where the minus sign would stand, and this holds for
// zero and unsigned types too.
TEST_F(NumberText, Integers) {
  EXPECT_EQ(text(vxs_str(int32(0))), " 0");
  EXPECT_EQ(text(vxs_str(int8(-1))), "-1");
  EXPECT_EQ(text(vxs_str(int16(-32768))), "-32768");
  EXPECT_EQ(text(vxs_str(uint32(4294967295u))), " 4294967295");
  EXPECT_EQ(text(vxs_str(INT64_MIN)), "-9223372036854775808");
  EXPECT_EQ(text(vxs_str(uint64(18446744073709551615ull))), " 18446744073709551615");
  EXPECT_EQ(text(vxs_str(uint8(0))), " 0");
  EXPECT_EQ(text(vxs_str_uint8(255)), " 255");
  EXPECT_EQ(text(vxs_str_int32(7)), " 7");
  EXPECT_EQ(text(vxs_str(3000000000ll)), " 3000000000");  // literal types of generated code
  EXPECT_EQ(text(vxs_str(3000000000ull)), " 3000000000");
  // Around every power of ten, as the C library prints them.
  for (uint64 p = 1; p <= 1000000000000000000ull; p *= 10)
    for (uint64 u : {p - 1, p, p + 1}) {
      // The largest p tested is 10^18, so p + 1 still fits int64 when negated, and the last step
      // to 10^19 still fits uint64 and ends the loop.
      char want[32];
      std::snprintf(want, sizeof want, " %llu", (unsigned long long)u);
      EXPECT_EQ(text(vxs_str(u)), want);
      std::snprintf(want, sizeof want, "%lld", -(long long)u);
      // Minus zero is plain integer zero, which takes the leading blank that the "%lld" text
      // lacks.
      EXPECT_EQ(text(vxs_str(-(int64)u)), u ? want : " 0");
    }
}

TEST_F(NumberText, Single) {
  struct Case {
    float v;
    const char *out;
  } cases[] = {
      {0.0f, " 0"},
      {-1.0f, "-1"},
      {0.5f, " .5"},
      {-0.5f, "-.5"},
      {1.5f, " 1.5"},
      {1234567.0f, " 1234567"},
      {12345678.0f, " 1.234568E+07"},
      {10000000.0f, " 1E+07"},
      {0.0000001f, " .0000001"},
      {0.00000001f, " 1E-08"},
      {1.0f / 3.0f, " .3333333"},
      {3.14159265f, " 3.141593"},
      {0.1f, " .1"},
      {-1.5e-20f, "-1.5E-20"},
      {3e38f, " 3E+38"},
      {100.0f, " 100"},
      {123.25f, " 123.25"},
      {1e-40f, " 9.999946E-41"},
  };
  for (auto &c : cases) EXPECT_EQ(text(vxs_str(c.v)), c.out) << c.out;
}

// DOUBLE shows up to 16 digits and marks its exponent with D, so 1e15 is plain and 1e16 is not.
// 0.1 + 0.2 prints as .3 because its error lies in the 17th digit. The nextafter rows print as the
// round number itself, although plain rounding to 16 digits would leave a row of nines.
TEST_F(NumberText, Double) {
  struct Case {
    double v;
    const char *out;
  } cases[] = {
      {0.0, " 0"},
      {0.1 + 0.2, " .3"},
      {0.3, " .3"},
      {1.0 / 3.0, " .3333333333333333"},
      {1234567890123456.0, " 1234567890123456"},
      {1e16, " 1D+16"},
      {1e100, " 1D+100"},
      {-1.25e-300, "-1.25D-300"},
      {std::nextafter(1.0, 0.0), " 1"},
      {std::nextafter(1e21, 0.0), " 1D+21"},
      {-2.5, "-2.5"},
      {1e15, " 1000000000000000"},
      {0.001, " .001"},
      {1e-17, " 1D-17"},
  };
  for (auto &c : cases) EXPECT_EQ(text(vxs_str(c.v)), c.out) << c.out;
  EXPECT_EQ(text(vxs_str(1e16L)), " 1D+16");  // _FLOAT prints as DOUBLE
  EXPECT_EQ(text(vxs_str(0.5L)), " .5");
}

// The digit count matters only for negative values, and it is a minimum: -129 does not fit in 8
// signed bits, so two digits become four, FF7F. A count of 0 starts at four digits and moves to
// eight for -70000. Positive values are neither padded nor cut.
TEST_F(NumberText, Hex) {
  struct Case {
    int64 v;
    int32 digits;
    const char *out;
  } cases[] = {
      {255, 4, "FF"},
      {0, 4, "0"},
      {-1, 4, "FFFF"},
      {-1, 8, "FFFFFFFF"},
      {-32768, 4, "8000"},
      {-129, 2, "FF7F"},
      {-1, 2, "FF"},
      {-1, 16, "FFFFFFFFFFFFFFFF"},
      {INT64_MIN, 16, "8000000000000000"},
      {-65536, 4, "FFFF0000"},
      {0x1234, 2, "1234"},
      {-1, 0, "FFFF"},
      {-70000, 0, "FFFEEE90"},
  };
  for (auto &c : cases) EXPECT_EQ(text(func_hex(c.v, c.digits)), c.out) << c.v;
  EXPECT_EQ(text(func_hex_float(-1.0L)), "FFFFFFFF");
  // The argument is rounded with halves going to even, so 2.5 gives 2 and 3.5 gives 4.
  EXPECT_EQ(text(func_hex_float(2.5L)), "2");
  EXPECT_EQ(text(func_hex_float(3.5L)), "4");
  EXPECT_EQ(new_error, 0);
  // -2^63 is refused here with error 6 and an empty string, although the integer form above prints
  // it.
  EXPECT_EQ(text(func_hex_float(-9223372036854775808.0L)), "");
  EXPECT_EQ(new_error, 6);
  new_error = 0;
  EXPECT_EQ(text(func_oct_float(9223372036854775808.0L)), "");
  EXPECT_EQ(new_error, 6);
}

// The width is given in bits, and the top digit holds what is left over from groups of three: 16
// bits make 177777, 32 make 37777777777. As with HEX$, -256 does not fit in 8 signed bits and
// widens to 16.
TEST_F(NumberText, Oct) {
  struct Case {
    int64 v;
    int32 bits;
    const char *out;
  } cases[] = {
      {8, 16, "10"},
      {0, 16, "0"},
      {-1, 16, "177777"},
      {-1, 32, "37777777777"},
      {-1, 64, "1777777777777777777777"},
      {-32768, 16, "100000"},
      {7, 8, "7"},
      {-1, 8, "377"},
      {-1, 0, "177777"},
      {-256, 8, "177400"},
  };
  for (auto &c : cases) EXPECT_EQ(text(func_oct(c.v, c.bits)), c.out) << c.v;
  EXPECT_EQ(text(func_oct_float(8.5L)), "10");
}

}  // namespace
