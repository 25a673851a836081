// INPUT and LINE INPUT: keys typed into the BIOS ring while vxs_input runs, and
// the values that reach the variables.
#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include "runtime/base/base.h"
#include "runtime/input/input.h"
#include "runtime/screen/screen.h"

namespace {

// Feeds keystrokes to vxs_input and compares what ends up in the variables. Each test fills a
// vector of typed variables; the type helper enters them in the tables vxs_input reads, types from
// a second thread while the statement runs, and returns when both are done. Most expected values
// follow from one rule: a key that would make the field invalid is ignored and the following keys
// still count. Screen and strings are set up once for the suite, errors and keyboard before each
// test.
enum : uint32 {
  t_string = input_type_string,
  t_integer = 16,
  t_byte_u = input_type_unsigned + 8,
  t_long = 32,
  t_int64 = 64,
  t_uint64 = input_type_unsigned + 64,
  t_single = input_type_float + 32,
  t_double = input_type_float + 64,
  t_float = input_type_float + 256,
};

// One variable of any type.
struct variable {
  uint32 type;
  union {
    int16 i16;
    uint8 u8;
    int32 i32;
    int64 i64;
    uint64 u64;
    float f;
    double d;
    long double ld;
  } v;
  vxs *s = nullptr;
  // Storage for a fixed-length string, handed to vxs_new_fixed by address, so the vector holding
  // the variable must not reallocate afterwards.
  uint8 fixed_bytes[8];
};

class Input : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    screen_init();
    strings_init();
    vxg_screen(0, 0, 0, 0, 0, 1);
  }
  void SetUp() override {
    new_error = 0;
    keyboard_stores_reset();
  }

  // Runs vxs_input over the variables while another thread types the keys and Enter.
  static void type(std::vector<variable> &vars, const std::string &keys, bool line = false) {
    // Both tables are filled from index 1, so variable i goes to entry i + 1.
    for (size_t i = 0; i < vars.size(); i++) {
      variable &x = vars[i];
      vxs_input_variabletypes[i + 1] = x.type | (line ? input_line_mode : 0);
      if (x.type & input_type_string) {
        // A string made here is kept for later calls on the same vector, and one supplied by the
        // test, such as a fixed-length string, is left in place.
        if (!x.s) x.s = vxs_new(0, 0);
        vxs_input_variableoffsets[i + 1] = x.s;
      } else {
        vxs_input_variableoffsets[i + 1] = &x.v;
      }
    }
    std::string all = keys + "\r";
    std::thread typist([&all] {
      // bios_ring_put returns false when it cannot take the key, so the typist waits and retries
      // the same character; long inputs such as 300 keys depend on this.
      for (char c : all)
        while (!bios_ring_put((uint8)c, 0)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    vxs_input((int32)vars.size(), 1);
    // The thread reads all by reference, so it must finish before this function returns.
    typist.join();
  }
  static std::string text(const variable &x) { return std::string((char *)x.s->chr, x.s->len); }
};

TEST_F(Input, IntegerFields) {
  // A digit that would overflow is dropped: "32768" stops at 3276 because the 8 would pass 32767,
  // while "-32768" still fits. A digit after a leading zero is dropped as well, so "05" stays 0,
  // and an unsigned byte refuses the minus sign, so "-1" gives 1.
  struct {
    uint32 type;
    const char *keys;
    int64 want;
  } cases[] = {
      {t_integer, "32768", 3276},
      {t_integer, "32767", 32767},
      {t_integer, "-32768", -32768},
      {t_integer, "-32769", -3276},
      {t_integer, "&HFFFF", -1},
      {t_integer, "&HFFFFF", -1},
      {t_integer, "&O177777", -1},
      {t_integer, "05", 0},
      {t_integer, "1a2", 12},
      {t_integer, "12\b3", 13},
      {t_integer, "-", 0},
      {t_integer, "123\t4", 1234},
      {t_byte_u, "256", 25},
      {t_byte_u, "-1", 1},
      {t_long, "2147483648", 214748364},
      {t_long, "-2147483648", -2147483647 - 1},
      {t_int64, "9223372036854775808", 922337203685477580},
      {t_int64, "-9223372036854775808", INT64_MIN},
      {t_int64, "&HFFFFFFFFFFFFFFFF", -1},
  };
  for (auto &c : cases) {
    std::vector<variable> vars(1);
    vars[0].type = c.type;
    vars[0].v.i64 = 0;
    type(vars, c.keys);
    int64 got = c.type == t_integer  ? vars[0].v.i16
                : c.type == t_byte_u ? vars[0].v.u8
                : c.type == t_long   ? vars[0].v.i32
                                     : vars[0].v.i64;
    EXPECT_EQ(got, c.want) << c.keys;
  }
  std::vector<variable> u(1);
  u[0].type = t_uint64;
  // The first twenty digits are exactly the largest 64-bit value, so the final 9 is refused.
  type(u, "184467440737095516159");
  EXPECT_EQ(u[0].v.u64, 18446744073709551615ull);
}

TEST_F(Input, FloatFields) {
  // An exponent digit is refused when the value would leave the type's range: as a single,
  // "1.5E39" stops at 1.5E3, or 1500. D is an exponent only for doubles, so a single reads "1.5D3"
  // as 1.53. E is refused straight after the point or after a zero mantissa, so "5.E3" gives 5.3
  // and "0.0E5" gives 0.05.
  struct {
    uint32 type;
    const char *keys;
    double want;
  } cases[] = {
      {t_single, "1.5E39", 1500},    {t_double, "1.5E39", 1.5e39}, {t_single, "1.5D3", 1.53f},
      {t_double, "1.5D3", 1500},     {t_single, "5.E3", 5.3f},     {t_single, "5E3", 5000},
      {t_single, "5.", 5},           {t_single, "-0.25", -0.25},   {t_single, ".5", 0.5},
      {t_single, "0.0E5", 0.05f},    {t_single, "0.05E3", 50},     {t_single, "1E05", 1},
      {t_single, "3.4E38", 3.4e38f}, {t_single, "3.5E38", 3500},   {t_single, "1.23456789", 1.2345678f},
      {t_double, "&H10", 16},
  };
  for (auto &c : cases) {
    std::vector<variable> vars(1);
    vars[0].type = c.type;
    // Starts from a value no case expects, so a field that is never written shows up.
    vars[0].v.d = 99;
    type(vars, c.keys);
    double got = c.type == t_single ? vars[0].v.f : vars[0].v.d;
    if (c.type == t_single) EXPECT_FLOAT_EQ((float)got, (float)c.want) << c.keys;
    else EXPECT_DOUBLE_EQ(got, c.want) << c.keys;
  }
  std::vector<variable> f(1);
  f[0].type = t_float;
  type(f, "2.5");
  EXPECT_EQ(f[0].v.ld, 2.5L);
}

TEST_F(Input, SeveralFieldsAndQuotes) {
  std::vector<variable> vars(2);
  vars[0].type = t_string;
  vars[1].type = t_single;
  type(vars, "x, 5");  // a space is no digit
  EXPECT_EQ(text(vars[0]), "x");
  EXPECT_EQ(vars[1].v.f, 5);

  type(vars, "\"a,b\"x,7");  // nothing but a comma after the closing quote
  EXPECT_EQ(text(vars[0]), "a,b");
  EXPECT_EQ(vars[1].v.f, 7);

  type(vars, "1,2,3");  // a third field is refused at its comma
  EXPECT_EQ(text(vars[0]), "1");
  // With the second comma refused, 2 and 3 join into one number.
  EXPECT_EQ(vars[1].v.f, 23);

  vars[1].v.f = 4;
  type(vars, "");  // Enter at once clears everything
  EXPECT_EQ(text(vars[0]), "");
  EXPECT_EQ(vars[1].v.f, 0);
}

TEST_F(Input, LineInputAndStrings) {
  std::vector<variable> line(1);
  line[0].type = t_string;
  type(line, "a,\"b\" c", true);
  EXPECT_EQ(text(line[0]), "a,\"b\" c");

  std::vector<variable> s(1);
  s[0].type = t_string;
  // In a string a tab fills up to the next multiple of eight: three letters and five spaces.
  type(s, "abc\t");
  EXPECT_EQ(text(s[0]), "abc     ");
  type(s, std::string(300, 'y'));
  EXPECT_EQ(s[0].s->len, 255u);

  std::vector<variable> fixed(1);
  fixed[0].type = t_string;
  fixed[0].s = vxs_new_fixed(fixed[0].fixed_bytes, 3, 0);
  type(fixed, "abcd");
  EXPECT_EQ(text(fixed[0]), "abc");
  // An empty entry fills the fixed string with spaces, as its length cannot change.
  type(fixed, "");
  EXPECT_EQ(text(fixed[0]), "   ");
}

TEST_F(Input, PageShowsOnlyTheAcceptedText) {
  sub_cls(0, 0, 0);
  image_record *im = dest_image.rec;
  im->cursor_row = 5;
  im->cursor_column = 3;
  std::vector<variable> vars(2);
  vars[0].type = t_integer;
  vars[1].type = t_string;
  // The x is refused, the 3 is erased by the backspace, and the r after the closing quote is
  // refused, which leaves 124 and q.
  type(vars, "12x3\b4,\"q\"r");
  std::string row;
  // Each text cell is 16 bits with the character in the low byte; row 5 of an 80-column page
  // starts at cell 4 * 80.
  for (int32 c = 1; c <= 12; c++) row += (char)(((uint16 *)im->image_data)[4 * 80 + c - 1] & 255);
  EXPECT_EQ(row, "  124,\"q\"   ");
  EXPECT_EQ(vars[0].v.i16, 124);
  EXPECT_EQ(text(vars[1]), "q");
  EXPECT_EQ(im->cursor_row, 6);  // Enter with the newline flag
  EXPECT_EQ(im->cursor_column, 1);
}

TEST_F(Input, GraphicsCursorStaysInsideASmallImage) {
  int32 h = func__newimage(3, 5, 32, 7);
  sub__dest(h);
  dest_image->cursor_column = 2;
  dest_image->cursor_row = 1;
  std::vector<variable> vars(1);
  vars[0].type = t_integer;
  type(vars, "7");
  EXPECT_EQ(vars[0].v.i16, 7);
  // The destination goes back to the main page before the image it pointed to is freed.
  sub__dest(0);
  sub__freeimage(h, 1);
}

TEST_F(Input, TooManyVariablesRefused) {
  // No keys are typed here, so the call has to refuse the count before it waits for input.
  // new_error is cleared in between so that the second check cannot pass on the first error.
  vxs_input(257, 1);
  EXPECT_EQ(new_error.load(), 5);
  new_error = 0;
  vxs_input(0, 1);
  EXPECT_EQ(new_error.load(), 5);
}

TEST_F(Input, NumberPrefix) {
  // Kind 1 is hexadecimal, 2 octal and 0 no acceptable prefix form; unfinished input such as "&"
  // or "&h" counts as 1 with value 0 so that typing can go on. The last two rows sit on either
  // side of the 64-bit limit: 1 followed by 21 sevens sets all 64 bits, and 2 followed by 21 zeros
  // is one more.
  struct {
    const char *s;
    int32 kind;
    uint64 value;
  } cases[] = {{"", 1, 0},
               {"12", 0, 0},
               {"&", 1, 0},
               {"&X", 0, 0},
               {"&h", 1, 0},
               {"&hff", 1, 255},
               {"&O17", 2, 15},
               {"&O8", 0, 0},
               {"&H11111111111111111", 0, 0},
               {"&O1777777777777777777777", 2, 0xFFFFFFFFFFFFFFFFull},
               {"&O2000000000000000000000", 0, 0}};
  for (auto &c : cases) {
    EXPECT_EQ(input_number_prefix(c.s), c.kind) << c.s;
    if (c.kind) {
      EXPECT_EQ(input_number_value, c.value) << c.s;
    }
  }
}

}  // namespace
