// READ from DATA bytes: the number table, radix items, range limits, string items
// and where the offset stands after each error.
#include "io_fixture.h"
#include <cmath>

namespace {
// The low byte is the width in bits. Bit 0x20000000 marks the floating types, and 0x10000000 sets
// the unsigned integer apart from the signed one.
const int32 T_BYTE = 0x08000008, T_INTEGER = 0x08000010, T_LONG = 0x08000020, T_SINGLE = 0x28000020,
            T_DOUBLE = 0x28000040, T_UINTEGER = 0x18000010;

// DATA bytes together with the read offset that each READ call moves on, so successive calls on
// one object walk through its items.
struct Data {
  std::string bytes;
  ptrszint offset = 0;
  explicit Data(const std::string &b) : bytes(b) {}
  uint8 *p() { return (uint8 *)bytes.data(); }
  ptrszint size() { return (ptrszint)bytes.size(); }
};

// These tests use plain TEST without the fixture, so they need their own way to fetch and clear
// the error. An error left pending would make the next READ do nothing.
int32 take() {
  int32 e = new_error;
  new_error = 0;
  return e;
}
}  // namespace

TEST(ReadDataTest, NumbersIntoTypes) {
  // The value counts only where the error is 0. Radix items are read as bit patterns of the type's
  // width: &HFFFF is -1 in 16 signed bits, 65535 in unsigned ones and error 6 in a byte.
  struct Case {
    const char *item;
    int32 type;
    long double value;
    int32 error;
  } cases[] = {
      {"12", T_LONG, 12, 0},
      {"-3.5E2", T_DOUBLE, -350, 0},
      {"", T_LONG, 0, 0},
      {"&HFF", T_INTEGER, 255, 0},
      {"&HFFFF", T_INTEGER, -1, 0},
      {"&H8000", T_INTEGER, -32768, 0},
      {"&HFFFF", T_UINTEGER, 65535, 0},
      {"&HFFFF", T_BYTE, 0, 6},
      {"&O17", T_INTEGER, 15, 0},
      {"&X", T_INTEGER, 0, 2},
      {"&", T_INTEGER, 0, 0},
      {"&H", T_INTEGER, 0, 0},
      {"&H1G", T_INTEGER, 0, 2},
      {"32767.5", T_INTEGER, 0, 6},
      {"32766.5", T_INTEGER, 32766, 0},
      {"-32768", T_INTEGER, -32768, 0},
      {"-32769", T_INTEGER, 0, 6},
      {"1.7976931348623157E308", T_DOUBLE, 1.7976931348623157E308L, 0},
      {"1.7976931348623158E308", T_DOUBLE, 0, 6},
      {"1E309", T_DOUBLE, 0, 6},
      {"1E-400", T_DOUBLE, 0, 0},
      {"4E38", T_SINGLE, 0, 6},
      {"-4E38", T_SINGLE, 0, 6},
      {"0.05", T_DOUBLE, 0.05L, 0},
      {"00012", T_LONG, 12, 0},
      {".5", T_DOUBLE, 0.5L, 0},
      {"-0", T_LONG, 0, 0},
      {"1D2", T_LONG, 100, 0},
      {"1 2", T_LONG, 0, 2},
      {"1-", T_LONG, 0, 2},
      {"\"1\"", T_LONG, 0, 2},
      {"1E0000000000000000000005", T_LONG, 100000, 0},
      {"1E1234567890123456789", T_DOUBLE, 0, 6},
      {"9223372036854775808", 0x08000040, 0, 6},
  };
  for (const Case &c : cases) {
    // The added comma ends the item, even an empty one. A successful read consumes it, which
    // leaves the offset at the size.
    Data d(std::string(c.item) + ",");
    long double v = func_read_float(d.p(), &d.offset, d.size(), c.type);
    int32 e = take();
    EXPECT_EQ(e, c.error) << c.item;
    if (!c.error) {
      // Floating results carry double precision, so the expected value is narrowed first; 0.05L
      // itself differs from the double nearest to 0.05. Integer types are compared as they stand.
      EXPECT_EQ(v, (long double)(c.type & 0x20000000 ? (long double)(double)c.value : c.value)) << c.item;
      EXPECT_EQ(d.offset, d.size()) << c.item;
    } else if (c.error != 4) {
      EXPECT_EQ(d.offset, 0) << c.item;  // back at the failing item
    }
  }
}

TEST(ReadDataTest, SixtyFourBitItems) {
  struct Case {
    const char *item;
    int64 value;
    int32 error;
  } signed_cases[] = {
      {"2.5", 3, 0},
      {"-2.5", -3, 0},
      {"2.4", 2, 0},
      {"9223372036854775807", INT64_MAX, 0},
      {"9223372036854775807.5", 0, 6},
      {"-9223372036854775808", INT64_MIN, 0},
      {"-9223372036854775809", 0, 6},
      {"&HFFFFFFFFFFFFFFFF", -1, 0},
      {"&H1FFFFFFFFFFFFFFFF", 0, 6},
      {"&O1777777777777777777777", -1, 0},
      {"&O2777777777777777777777", 0, 6},
  };
  for (auto &c : signed_cases) {
    Data d(std::string(c.item) + ",");
    EXPECT_EQ(func_read_int64(d.p(), &d.offset, d.size()), c.value) << c.item;
    EXPECT_EQ(take(), c.error) << c.item;
  }
  struct UCase {
    const char *item;
    uint64 value;
    int32 error;
  } unsigned_cases[] = {
      {"-0.4", 0, 0},
      {"-0.5", 0, 6},
      {"-1", 0, 6},
      {"18446744073709551615", UINT64_MAX, 0},
      {"18446744073709551616", 0, 6},
      {"1E19", 10000000000000000000ull, 0},
      {"2E19", 0, 6},
      {"18446744073709551614.5", UINT64_MAX, 0},
      {"18446744073709551615.5", 0, 6},
  };
  for (auto &c : unsigned_cases) {
    Data d(std::string(c.item) + ",");
    EXPECT_EQ(func_read_uint64(d.p(), &d.offset, d.size()), c.value) << c.item;
    EXPECT_EQ(take(), c.error) << c.item;
  }
}

TEST(ReadDataTest, OffsetsAfterErrors) {
  // The long item is about 7.8E299 and within the range of a double, yet it raises 6. The offset
  // stays at 0, so a repeated READ meets the same item until the caller moves on.
  Data d(std::string(300, '7') + ",5,");
  func_read_float(d.p(), &d.offset, d.size(), T_DOUBLE);
  EXPECT_EQ(take(), 6);
  EXPECT_EQ(d.offset, 0);
  func_read_float(d.p(), &d.offset, d.size(), T_DOUBLE);
  EXPECT_EQ(take(), 6);  // the same item again
  // Skips the 300 digits and their comma by hand.
  d.offset = 301;
  EXPECT_EQ(func_read_float(d.p(), &d.offset, d.size(), T_DOUBLE), 5);
  // Running out of data is error 4 and leaves the offset at the end, unlike a bad item, which is
  // gone back to.
  func_read_float(d.p(), &d.offset, d.size(), T_DOUBLE);
  EXPECT_EQ(take(), 4);
  EXPECT_EQ(d.offset, d.size());
  new_error = 9;  // a pending error makes READ do nothing
  d.offset = 301;
  EXPECT_EQ(func_read_float(d.p(), &d.offset, d.size(), T_DOUBLE), 0);
  EXPECT_EQ(d.offset, 301);
  new_error = 0;
}

TEST(ReadDataTest, StringItems) {
  // A quote inside an unquoted item is an ordinary character, two commas in a row give an empty
  // item, and the end of the data closes an open quote.
  Data d("\"a,b\",a\"b,,x,\"open");
  std::string s;
  const char *expect[] = {"a,b", "a\"b", "", "x", "open"};
  for (const char *e : expect) {
    EXPECT_TRUE(read_string_item(d.p(), &d.offset, d.size(), &s));
    EXPECT_EQ(s, e);
  }
  EXPECT_FALSE(read_string_item(d.p(), &d.offset, d.size(), &s));
  EXPECT_EQ(take(), 4);
  // Text after a closing quote is an error here, though INPUT # skips it. The string comes back
  // empty and the offset stays just behind the closing quote, at 3, not at the start of the item.
  Data junk("\"a\"junk,b,");
  EXPECT_FALSE(read_string_item(junk.p(), &junk.offset, junk.size(), &s));
  EXPECT_EQ(take(), 4);
  EXPECT_EQ(s, "");
  EXPECT_EQ(junk.offset, 3);
}

TEST(ReadDataTest, DigitRecord) {
  struct Case {
    const char *text;
    const char *digits;
    int64 exponent;
    int negative;
  } cases[] = {
      {"123", "123", 2, 0}, {"0.05", "5", -2, 0}, {"-1.5E3", "15", 3, 1},  {"00012", "12", 1, 0},
      {"-0", "", 0, 0},     {".", "", 0, 0},      {"1.5e-3", "15", -3, 0},
  };
  for (auto &c : cases) {
    ptrszint o = 0;
    std::string t = c.text;
    ASSERT_EQ(data_item_parse((const uint8 *)t.data(), &o, (ptrszint)t.size()), 0) << c.text;
    // number_digits is one shared record that the next parse overwrites, so it is checked before
    // the loop goes on.
    EXPECT_EQ(std::string((char *)number_digits.digits, number_digits.digit_count), c.digits) << c.text;
    EXPECT_EQ(number_digits.exponent, c.exponent) << c.text;
    EXPECT_EQ(number_digits.negative, c.negative) << c.text;
  }
}
