// Rounding rules, conversion functions, maths errors, RND and RANDOMIZE, bit arrays.
#include <gtest/gtest.h>
#include <cmath>
#include "runtime/base/base.h"
#include "runtime/input/input.h"

namespace {

// The runtime reports errors through the global new_error, so it is cleared on both sides of a
// test. RandomSequence, for one, ends with a 5 still waiting.
struct Arithmetic : ::testing::Test {
  void SetUp() override { new_error = 0; }
  void TearDown() override { new_error = 0; }
  // Runs f and returns the error it raised (0 none), clearing it.
  template <typename F> int32 raised(F f) {
    // A value left over from earlier code would be taken for one that f raised, or would stop f
    // from working at all, as func_rnd does while an error waits.
    new_error = 0;
    f();
    int32 e = new_error;
    new_error = 0;
    return e;
  }
};

// A half goes to the even neighbour, so 1.5 and 2.5 both give 2. A value outside int64, such as
// 1e30, gives INT64_MIN instead of a clamped limit.
TEST_F(Arithmetic, RoundingHalvesToEven) {
  struct Case {
    long double v;
    int64 r;
  } cases[] = {{0.5L, 0},   {1.5L, 2},   {2.5L, 2},    {3.5L, 4},          {-0.5L, 0},
               {-1.5L, -2}, {-2.5L, -2}, {2.4999L, 2}, {1e30L, INT64_MIN}, {-1e30L, INT64_MIN}};
  for (auto &c : cases) EXPECT_EQ(vxr(c.v), c.r) << static_cast<double>(c.v);
  // 3000000000 is past 2147483647, and the 32-bit form answers with its own lowest value.
  EXPECT_EQ(vxr_double_to_long(3000000000.0), INT32_MIN);
  EXPECT_EQ(vxr_double_to_long(-2.5), -2);
  EXPECT_EQ(vxr_float_to_long(2.5f), 2);
  EXPECT_EQ(vxr_longdouble_to_uint64(7.5L), 8u);
}

TEST_F(Arithmetic, ConversionFunctions) {
  EXPECT_EQ(func_cint_double(2.5), 2);
  // -32768.5 is a tie between -32769 and -32768. The even one is chosen, which is still in range,
  // so no overflow arises.
  EXPECT_EQ(func_cint_double(-32768.5), -32768);
  EXPECT_EQ(func_cint_float(3.5L), 4);
  EXPECT_EQ(func_clng_double(-2147483648.4), INT32_MIN);
  EXPECT_EQ(func_round_double(-3.5), -4);
  EXPECT_EQ(func_cint_long(-32768), -32768);
  EXPECT_EQ(func_csng_double(1.5), 1.5f);
  EXPECT_EQ(func_cdbl_float(0.25L), 0.25);
  struct Overflow {
    const char *what;
    void (*f)();
  } overflows[] = {
      {"CINT 32767.5", [] { func_cint_double(32767.5); }},   {"CINT -32769", [] { func_cint_long(-32769); }},
      {"CINT ulong", [] { func_cint_ulong(40000); }},        {"CINT uint64", [] { func_cint_uint64(1ull << 40); }},
      {"CINT int64", [] { func_cint_int64(-40000); }},       {"CLNG 2^31", [] { func_clng_double(2147483647.5); }},
      {"CLNG ulong", [] { func_clng_ulong(0x80000000u); }},  {"CLNG int64", [] { func_clng_int64(1ll << 33); }},
      {"CLNG uint64", [] { func_clng_uint64(1ull << 63); }}, {"CLNG nan", [] { func_clng_float(NAN); }},
      {"_ROUND 1e19", [] { func_round_double(1e19); }},      {"CSNG 1e39", [] { func_csng_double(1e39); }},
      {"CDBL 1e309", [] { func_cdbl_float(1e309L); }},
  };
  // The range is checked after rounding: 32767.5 ties to the even 32768, one past the INTEGER
  // limit, and 2147483647.5 goes to 2147483648 in the same way. Lambdas that capture nothing
  // convert to the plain function pointer that the table holds.
  for (auto &o : overflows) EXPECT_EQ(raised(o.f), 6) << o.what;
  EXPECT_EQ(raised([] { func_cint_double(-32768.4); }), 0);
}

// A built-in's narrow integer parameter takes any value it holds as a signed or
// an unsigned number; one past both raises error 5 and gives 0.
TEST_F(Arithmetic, ArgumentsPastTheirParameterAreError5) {
  const struct {
    long double value;
    int32 bits, error;
  } cases[] = {
      {65, 32, 0},
      {-2147483648.0L, 32, 0},
      {4294967295.0L, 32, 0},
      {4294967295.4L, 32, 0},
      {4294967296.0L, 32, 5},
      {4294967361.0L, 32, 5},
      {-2147483649.0L, 32, 5},
      {-1, 16, 0},
      {65535, 16, 0},
      {65536, 16, 5},
      {-32769, 16, 5},
      {255, 8, 0},
      {256, 8, 5},
      {1e30L, 32, 5},
      {NAN, 32, 5},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string((double)c.value) + " in " + std::to_string(c.bits) + " bits");
    long double f = 0;
    EXPECT_EQ(raised([&] { f = func_arg_fit(c.value, c.bits); }), c.error);
    // An accepted value comes back unrounded: 4294967295.4 keeps its fraction although it lies
    // slightly above the largest 32-bit number.
    EXPECT_EQ(f, c.error ? 0 : c.value);
    // The integer overloads are tried only with whole numbers that int64 can hold, because casting
    // NaN or 1e30 to an integer is undefined in C++.
    if (c.value != std::floor(c.value) || std::isnan(c.value) || std::fabs(c.value) > 1e18) continue;
    int64 i = 0;
    EXPECT_EQ(raised([&] { i = func_arg_fit((int64)c.value, c.bits); }), c.error);
    EXPECT_EQ(i, c.error ? 0 : (int64)c.value);
    // A negative number has no unsigned form: -1 would turn into 18446744073709551615 and test a
    // different value.
    if (c.value < 0) continue;
    uint64 u = 0;
    EXPECT_EQ(raised([&] { u = func_arg_fit((uint64)c.value, c.bits); }), c.error);
  }
}

TEST_F(Arithmetic, SgnAbsFix) {
  EXPECT_EQ(func_sgn(int8(-3)), -1);
  EXPECT_EQ(func_sgn(uint64(0)), 0);
  EXPECT_EQ(func_sgn(2.5), 1);
  EXPECT_EQ(func_sgn(-0.0f), 0);
  // INT32_MIN has no positive partner in 32 bits and comes back unchanged, while the int16 case
  // below gives 32768, so its result is wider than its argument.
  EXPECT_EQ(func_abs(INT32_MIN), INT32_MIN);
  EXPECT_EQ(func_abs(int16(-32768)), 32768);
  EXPECT_EQ(func_abs(int64(-5)), 5);
  EXPECT_EQ(func_abs(-3000000000ll), 3000000000ll);
  EXPECT_EQ(func_sgn(-3000000000ll), -1);
  EXPECT_EQ(func_sgn(1ull), 1);
  EXPECT_EQ(func_abs(-2.5f), 2.5L);
  // FIX cuts toward zero, so -2.7 gives -2 where a floor would give -3.
  EXPECT_EQ(func_fix_double(-2.7), -2.0L);
  EXPECT_EQ(func_fix_double(2.7), 2.0L);
  EXPECT_EQ(func_fix_float(-0.5L), 0.0L);
}

TEST_F(Arithmetic, MathErrors) {
  // The SINGLE limit lies between 88.02969, which passes, and 88.03, which overflows.
  EXPECT_EQ(raised([] { func_exp_single(88.03); }), 6);
  EXPECT_EQ(raised([] { func_exp_single(88.02); }), 0);
  EXPECT_EQ(raised([] { func_exp_single(88.02969); }), 0);
  // The natural logarithm of the largest double is about 709.78, so e^709.8 overflows by DOUBLE's
  // range even where long double could hold it.
  EXPECT_EQ(raised([] { func_exp_float(709.8L); }), 6);
  EXPECT_EQ(raised([] { func_log(0); }), 5);
  EXPECT_EQ(raised([] { func_sqr(-1); }), 5);
  EXPECT_EQ(func_sqr(0), 0.0L);
  // A negative base needs a whole exponent: -8 to the power 1/3 is error 5, while -8 cubed is
  // -512.
  EXPECT_EQ(raised([] { pow2(-8, 1.0L / 3); }), 5);
  EXPECT_EQ(pow2(-8, 3), -512.0L);
  EXPECT_DOUBLE_EQ(static_cast<double>(pow2(2, 0.5L)), std::sqrt(2.0));
  EXPECT_TRUE(std::isinf(static_cast<double>(pow2(0, -1))));
}

TEST_F(Arithmetic, RandomSequence) {
  rnd_seed = 327680;  // program start
  const uint32 expected[] = {11837123, 8949370, 9722709};
  for (uint32 e : expected) {
    // The second argument tells whether RND was given a number; without one, the 0 is ignored and
    // the seed advances. The result is the new seed divided by 2^24, so 11837123 gives about
    // 0.7055.
    float r = func_rnd(0, 0);
    EXPECT_EQ(rnd_seed, e);
    EXPECT_EQ(r, static_cast<float>(e) / 16777216.0f);
  }
  EXPECT_EQ(func_rnd(0, 1), 9722709 / 16777216.0f);  // RND(0) repeats
  EXPECT_EQ(rnd_seed, 9722709u);
  for (int i = 0; i < 2; i++) {
    // A negative argument sets the sequence by itself, so repeated calls give the same number
    // whatever the seed was.
    EXPECT_EQ(func_rnd(-1, 1), 3758214 / 16777216.0f);
    EXPECT_NEAR(func_rnd(-1, 1), 0.224007, 1e-6);
  }
  // With an error waiting, RND returns 0 instead of a number from the sequence.
  new_error = 5;
  EXPECT_EQ(func_rnd(1, 1), 0.0f);
}

TEST_F(Arithmetic, Randomize) {
  rnd_seed = 0x123456;
  sub_randomize(42, 1);
  EXPECT_EQ(rnd_seed & 0xFF, 0x56u);  // the low byte is kept
  uint32 first = rnd_seed;
  sub_randomize(42, 3);
  // With 3 as the second argument the low byte becomes zero instead of being kept, so nothing of
  // the old seed remains. That is why the unrelated seed 0x999999 below leads to the same numbers.
  EXPECT_EQ(rnd_seed, first & ~0xFFu);
  float a = func_rnd(1, 1), b = func_rnd(1, 1);
  rnd_seed = 0x999999;
  sub_randomize(42, 3);  // USING: the same seed gives the same sequence
  EXPECT_EQ(func_rnd(1, 1), a);
  EXPECT_EQ(func_rnd(1, 1), b);
}

TEST_F(Arithmetic, BitArrays) {
  uint8 data[16] = {};
  // The values run from -14 to 13 and fit the signed 5-bit range of -16 to 15. Reading starts only
  // after all writes, so an element damaged by a later neighbour would show.
  for (int i = 0; i < 10; i++) setbits(5, data, i, i * 3 - 14);
  for (int i = 0; i < 10; i++) {
    int64 v = i * 3 - 14;
    // This extends the sign of a 5-bit number: -14 is stored as 18, 18 ^ 16 is 2, and 2 - 16 is
    // -14 again.
    EXPECT_EQ(getbits(5, data, i), ((v & 31) ^ 16) - 16) << i;
    EXPECT_EQ(getubits(5, data, i), static_cast<uint64>(v & 31)) << i;
  }
  uint8 wide[24] = {};
  // Element 1 of 64 bits fills bytes 8 to 15, clear of the single bit written into byte 0 next.
  setbits(64, wide, 1, -2);
  setbits(1, wide, 3, 1);
  EXPECT_EQ(getbits(64, wide, 1), -2);
  EXPECT_EQ(getubits(1, wide, 3), 1u);
  // A signed one-bit element has only its sign bit, so a set bit reads as -1.
  EXPECT_EQ(getbits(1, wide, 3), -1);
  // Bits count from the lowest one up: index 3 sets 1 << 3, which is 8.
  EXPECT_EQ(wide[0], 8);
}

}  // namespace
