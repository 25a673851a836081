// VAL, the MK$/CV byte images and the Microsoft Binary Format conversions.
#include <gtest/gtest.h>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include "string_fixture.h"

namespace {

// Strings go through VAL, the byte image functions and the Microsoft Binary Format functions, and
// the tests check the result together with new_error. That error stays set until it is cleared, so
// a test resets it after an expected failure before it checks the next case. Byte strings that
// contain zeros are built with an explicit length, since a plain literal would end at the first
// zero.
vxs *bytes(const std::string &b) { return tmp(b); }

using ValConvert = StringFixture;

TEST_F(ValConvert, Val) {
  // Blanks and tabs are skipped even inside a number, and reading stops at the first character
  // that does not fit, keeping what came before. Hexadecimal and octal values are read as signed
  // 64-bit patterns, so 64 one bits give -1. A sign before the & gives 0, as does &B.
  struct Case {
    const char *in;
    long double out;
  } cases[] = {
      {"", 0},
      {" 12 34", 1234},
      {"-1.5E3", -1500},
      {"1D2", 100},
      {".5", 0.5L},
      {"12abc", 12},
      {"abc", 0},
      {"- 5", -5},
      {"1..5", 1},
      {"1E", 1},
      {"E5", 0},
      {"--5", 0},
      {"&H", 0},
      {"&HFF", 255},
      {"&hff", 255},
      {"&O17", 15},
      {"&B101", 0},
      {"&O1777777777777777777777", -1},
      {"-&H10", 0},
      {"&HFFFFFFFFFFFFFFFF", -1},
      {"  &H7fffffffffffffff", 9223372036854775807.0L},
      {"\t3\t.25", 3.25L},
      {"+7", 7},
      {"1e-2", 0.01L},
      {"000123", 123},
      {"1E+0", 1},
      {"5e0000000000000000001", 50},
  };
  // Malformed text must not raise an error either. The error is not cleared between cases, so one
  // that sets it makes the later ones fail as well.
  for (auto &c : cases) {
    EXPECT_EQ(func_val(bytes(c.in)), c.out) << c.in;
    EXPECT_EQ(new_error, 0) << c.in;
  }
  EXPECT_EQ(static_cast<double>(func_val(bytes("0.05"))), 0.05);
  EXPECT_EQ(static_cast<double>(func_val(bytes("3.14159"))), 3.14159);
  // These three fit in 64 bits and are compared without a cast, so no digit may be lost; a double
  // would round the last one up to 2^64.
  EXPECT_EQ(func_val(bytes("12345678901234567")), 12345678901234567.0L);
  EXPECT_EQ(func_val(bytes("-9223372036854775808")), -9223372036854775808.0L);
  EXPECT_EQ(func_val(bytes("18446744073709551615")), 18446744073709551615.0L);
  // Twenty and more digits overflow 64 bits and take the general path.
  EXPECT_EQ(static_cast<double>(func_val(bytes("123456789012345678901234"))), 1.23456789012345678901234e23);
  EXPECT_EQ(static_cast<double>(func_val(bytes("-99999999999999999999"))), -1e20);
  EXPECT_EQ(static_cast<double>(func_val(bytes(std::string(300, '1') + "E-299"))), 1.1111111111111111);
}

TEST_F(ValConvert, ValOverflowOfBasedNumbers) {
  // The first two are exactly 2^64: a 1 with 16 hexadecimal zeros, and 2 * 8^21. The third shows
  // that leading zeros do not hide an overflow.
  for (const char *in : {"&H10000000000000000", "&O2000000000000000000000",
                         "&O00000000000000000000000000000000004000000000000000000000"}) {
    new_error = 0;
    EXPECT_EQ(func_val(bytes(in)), 0) << in;
    EXPECT_EQ(new_error, 6) << in;
  }
  new_error = 0;
  EXPECT_EQ(func_val(bytes("&H00000000000000000000001")), 1);  // leading zeros do not count
  EXPECT_EQ(new_error, 0);
}

TEST_F(ValConvert, ByteImagesRoundTrip) {
  EXPECT_EQ(string2b(b2string(-5)), -5);
  EXPECT_EQ(string2ub(ub2string(250)), 250);
  EXPECT_EQ(string2i(i2string(-12345)), -12345);
  // The low byte comes first.
  EXPECT_EQ(text(i2string(0x1234)), std::string("\x34\x12", 2));
  EXPECT_EQ(string2ui(ui2string(65535)), 65535);
  EXPECT_EQ(string2l(l2string(INT32_MIN)), INT32_MIN);
  EXPECT_EQ(string2ul(ul2string(4000000000u)), 4000000000u);
  EXPECT_EQ(string2i64(i642string(INT64_MIN)), INT64_MIN);
  EXPECT_EQ(string2ui64(ui642string(UINT64_MAX)), UINT64_MAX);
  EXPECT_EQ(string2s(s2string(1.25f)), 1.25f);
  EXPECT_EQ(string2d(d2string(-1e300)), -1e300);
  vxs *f = f2string(1.0L / 3);
  // The image takes 32 bytes, and one of 31 is refused below.
  EXPECT_EQ(f->len, 32u);
  EXPECT_EQ(string2f(f), 1.0L / 3);
  EXPECT_EQ(new_error, 0);

  EXPECT_EQ(string2l(bytes("abc")), 0);  // too short
  EXPECT_EQ(new_error, 5);
  new_error = 0;
  EXPECT_EQ(string2l(bytes(std::string("\x01\x00\x00\x00\xFF", 5))), 1);  // extra bytes ignored
  EXPECT_EQ(string2f(bytes(std::string(31, '\0'))), 0);
  EXPECT_EQ(new_error, 5);
  new_error = 0;

  EXPECT_EQ(text(bit2string(12, 4095)), std::string("\xFF\x0F", 2));
  // Twelve one bits read back as -1 when signed and as 4095 when unsigned. Writing keeps just the
  // bits of the width, so 0xFF in 3 bits is stored as 7.
  EXPECT_EQ(string2bit(bytes("\xFF\x0F"), 12), -1);
  EXPECT_EQ(string2ubit(bytes("\xFF\x0F"), 12), 4095u);
  EXPECT_EQ(text(ubit2string(3, 0xFF)), std::string("\x07", 1));
  // Twelve bits need two bytes, so a single byte gives 0 and error 5.
  EXPECT_EQ(string2ubit(bytes("\xFF"), 12), 0u);
  EXPECT_EQ(new_error, 5);
  new_error = 0;
  // The high half comes first and carries the sign.
  EXPECT_EQ(make_int64(-1, 0xFFFFFFFFu), -1);
  EXPECT_EQ(make_int64(INT32_MIN, 0), INT64_MIN);
  EXPECT_EQ(make_uint64(0xFFFFFFFFu, 0xFFFFFFFFu), UINT64_MAX);
}

TEST_F(ValConvert, MicrosoftBinaryFormat) {
  // The last byte is the exponent, 0x81 for 1 and 0x80 for 0.5, and the top bit of the byte before
  // it is the sign. An exponent byte of 0 means zero.
  EXPECT_EQ(text(func_mksmbf(1)), std::string("\x00\x00\x00\x81", 4));
  EXPECT_EQ(text(func_mksmbf(-1)), std::string("\x00\x00\x80\x81", 4));
  EXPECT_EQ(text(func_mksmbf(0)), std::string(4, '\0'));  // MBF's own zero
  EXPECT_EQ(text(func_mksmbf(0.5f)), std::string("\x00\x00\x00\x80", 4));
  EXPECT_EQ(func_cvsmbf(bytes(std::string(4, '\0'))), 0);
  EXPECT_EQ(text(func_mkdmbf(0)), std::string(8, '\0'));
  EXPECT_EQ(text(func_mkdmbf(1)), std::string("\0\0\0\0\0\0\0\x81", 8));

  const float singles[] = {1, -1, 0.5f, 3.14159f, -1e-30f, 1e38f, FLT_MIN, 123456.7f, 1e-38f};
  for (float v : singles) EXPECT_EQ(func_cvsmbf(func_mksmbf(v)), v) << v;
  // 1e38 and 3e-39 lie at the ends of the range, with exponent bytes 255 and 1.
  const double doubles[] = {1, -2.5, 0.1, 1e-30, -0.75, 1e38, 3.141592653589793, 3e-39};
  for (double v : doubles) EXPECT_EQ(func_cvdmbf(func_mkdmbf(v)), v) << v;
  EXPECT_EQ(new_error, 0);

  // The three low bits that IEEE cannot hold are rounded, not refused.
  vxs *low = bytes(std::string("\x07\0\0\0\0\0\0\x81", 8));  // 1 + 7 * 2^-55
  // 7 * 2^-55 is 0.875 of the last IEEE place, 2^-52, so it rounds up; the 4 below is exactly half
  // of it.
  EXPECT_EQ(func_cvdmbf(low), 1.0 + std::ldexp(1.0, -52));
  vxs *half = bytes(std::string("\x04\0\0\0\0\0\0\x81", 8));  // a tie: to even
  EXPECT_EQ(func_cvdmbf(half), 1.0);
  EXPECT_EQ(new_error, 0);

  // 3e38 would need exponent byte 256 and 1e-40 one below 1, so neither can be stored. A refused
  // value gives an empty string and error 5, not the nearest number that fits.
  struct Refused {
    const char *what;
    vxs *(*f)();
  } refused[] = {
      {"MKSMBF$ 2^127", [] { return func_mksmbf(3e38f); }}, {"MKSMBF$ inf", [] { return func_mksmbf(INFINITY); }},
      {"MKDMBF$ 1e39", [] { return func_mkdmbf(1e39); }},   {"MKDMBF$ 1e-40", [] { return func_mkdmbf(1e-40); }},
      {"MKDMBF$ nan", [] { return func_mkdmbf(NAN); }},
  };
  for (auto &r : refused) {
    new_error = 0;
    EXPECT_EQ(r.f()->len, 0u) << r.what;
    EXPECT_EQ(new_error, 5) << r.what;
  }
  new_error = 0;
  // Each input is one byte short of its format, 3 of 4 and then 7 of 8.
  EXPECT_EQ(func_cvsmbf(bytes("abc")), 0);
  EXPECT_EQ(new_error, 5);
  new_error = 0;
  EXPECT_EQ(func_cvdmbf(bytes("abcdefg")), 0);
  EXPECT_EQ(new_error, 5);
}

}  // namespace
