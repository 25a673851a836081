// PRINT USING: fields, signs, fills, commas, exponents, rounding and the call protocol.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "string_fixture.h"

namespace {

// The helpers share one format string and one output string, and each of them prints a single item
// from the start of the format.
struct PrintUsing : StringFixture {
  vxs *out = nullptr, *fmt = nullptr;
  void SetUp() override {
    StringFixture::SetUp();
    out = v("");
    fmt = v("");
  }
  // The print calls append to out, so it is emptied along with each new format; otherwise the text
  // of earlier cases would pile up.
  void format(const char *f) {
    vxs_set(out, nothingstring);
    vxs_set(fmt, vxs_new_txt(f));
  }
  std::string dbl(const char *f, double v) {
    format(f);
    print_using_double(fmt, v, 0, out);
    return text(out);
  }
  std::string sng(const char *f, float v) {
    format(f);
    print_using_single(fmt, v, 0, out);
    return text(out);
  }
  std::string integer(const char *f, int64 v) {
    format(f);
    print_using_integer64(fmt, v, 0, out);
    return text(out);
  }
};

// A number too wide for its field prints in full after a '%', and width is judged after rounding,
// so 9.996 in "#.##" becomes "%10.00". The zero before the point gives way to a sign when space is
// short, as in "-.50". A minus stays even when the digits round to zero: -0.04 gives "-0.0". A
// trailing '-' leaves a blank for positive values.
TEST_F(PrintUsing, NumericFields) {
  struct Case {
    const char *format;
    double value;
    const char *out;
  } cases[] = {
      {"##.##", 3.14159, " 3.14"}, {"##.##", -3.14159, "-3.14"},
      {"##.##", 123.4, "%123.40"}, {"###", -5, " -5"},
      {"#.##", -0.5, "-.50"},      {"##.##", 0, " 0.00"},
      {".##", 0, ".00"},           {"#.##", 9.996, "%10.00"},
      {"#.##", 0.005, "0.01"},     {"#.##", 0.0006, "0.00"},
      {"#,###", 1234, "1,234"},    {"##,###", 1234, " 1,234"},
      {"**##", 5, "***5"},         {"$$##", 5, "  $5"},
      {"**$##", 5, "***$5"},       {"+##", 5, "+ 5"},
      {"+##", -5, "- 5"},          {"##-", -5, " 5-"},
      {"##-", 5, " 5 "},           {"##+", 5, " 5+"},
      {"##+", -5, " 5-"},          {"#.##", 0.999, "1.00"},
      {"###.#", -0.04, " -0.0"},   {"#", 12, "%12"},
      {"##.##", 2.345, " 2.35"},   {"#,###,###", 1234567, "1,234,567"},
  };
  for (auto &c : cases) EXPECT_EQ(dbl(c.format, c.value), c.out) << c.format << " " << c.value;
}

// One place before the point is kept for the sign, so "##.##" shows one whole digit and "#.##"
// shows none: 1.5 becomes 0.15E+01. The exponent letter follows the type: E for SINGLE and
// integers, D for DOUBLE, F for FLOAT.
TEST_F(PrintUsing, ExponentFields) {
  EXPECT_EQ(sng("##.##^^^^", 123.456f), " 1.23E+02");
  EXPECT_EQ(sng("#.##^^^^", 1.5f), "0.15E+01");
  EXPECT_EQ(sng("#.##^^^^", -1.5f), "-.15E+01");
  EXPECT_EQ(sng(".##^^^^", 1.5f), ".15E+01");
  EXPECT_EQ(sng(".##^^^^", -1.5f), "-.15E+01");
  EXPECT_EQ(sng("##.##^^^^^", 123.456f), " 1.23E+002");
  // Four carets leave room for two exponent digits; 100 needs three, so the field overflows and
  // gets the '%'.
  EXPECT_EQ(dbl("##.##^^^^", 1e100), "% 1.00D+100");
  EXPECT_EQ(dbl("##.##^^^^", 1.5), " 1.50D+00");
  format("##.##^^^^");
  print_using_float(fmt, 1.5, 0, out);
  EXPECT_EQ(text(out), " 1.50F+00");
  EXPECT_EQ(integer("##.##^^^^", 25), " 2.50E+01");
}

TEST_F(PrintUsing, IntegersAndUnsigned) {
  EXPECT_EQ(integer("#####", -123), " -123");
  EXPECT_EQ(integer("##", 0), " 0");
  format("####################");
  // The largest uint64 has 20 digits and fills the field exactly, which would fail if the value
  // passed through a signed type.
  print_using_uinteger64(fmt, 18446744073709551615ull, 0, out);
  EXPECT_EQ(text(out), "18446744073709551615");
}

// Each call returns the format position where the next item must continue, or 0 once the format is
// used up. Text after a field is printed up to the next field.
TEST_F(PrintUsing, CallProtocol) {
  format("A##B");
  EXPECT_EQ(print_using_integer64(fmt, 1, 0, out), 0);
  EXPECT_EQ(print_using_integer64(fmt, 2, 0, out), 0);
  EXPECT_EQ(text(out), "A 1BA 2B");

  format("! & \\  \\");
  // The fields start at positions 0, 2 and 4, which are the numbers that pass from one call to the
  // next.
  EXPECT_EQ(print_using(fmt, 0, out, vxs_new_txt("xyz")), 2);
  EXPECT_EQ(text(out), "x ");
  EXPECT_EQ(print_using(fmt, 2, out, vxs_new_txt("whole")), 4);
  EXPECT_EQ(print_using(fmt, 4, out, vxs_new_txt("ab")), 0);
  EXPECT_EQ(text(out), "x whole ab  ");

  format("_##");
  // The underscore makes the first '#' plain text, leaving a field of one digit.
  print_using_integer64(fmt, 7, 0, out);
  EXPECT_EQ(text(out), "#7");

  format("__\\\\");  // '__' prints '_', then a two-wide field
  print_using(fmt, 0, out, vxs_new_txt("abc"));
  EXPECT_EQ(text(out), "_ab");

  format("x ## y ##");  // the second item starts at the second field
  int32 next = print_using_integer64(fmt, 1, 0, out);
  // The "##" at position 2 is filled, " y " is copied, and the next field begins at 7.
  EXPECT_EQ(next, 7);
  EXPECT_EQ(print_using_integer64(fmt, 2, next, out), 0);
  EXPECT_EQ(text(out), "x  1 y  2");
  EXPECT_EQ(print_using_integer64(fmt, 3, 0, out), 7);  // wraps to the start
  EXPECT_EQ(text(out), "x  1 y  2x  3 y ");
}

TEST_F(PrintUsing, Errors) {
  format("X");
  // Without any field the plain text is still printed before error 5 is raised.
  EXPECT_EQ(print_using_integer64(fmt, 1, 0, out), 0);
  EXPECT_EQ(new_error, 5);
  EXPECT_EQ(text(out), "X");
  // The error must be cleared between cases, because a print call does nothing while one waits.
  new_error = 0;

  format("");
  EXPECT_EQ(print_using_integer64(fmt, 1, 0, out), 0);
  EXPECT_EQ(new_error, 5);
  new_error = 0;

  format("##");
  // A string meeting a numeric field is error 13, and so is a number meeting a string field below.
  EXPECT_EQ(print_using(fmt, 0, out, vxs_new_txt("s")), 0);
  EXPECT_EQ(new_error, 13);
  new_error = 0;

  format("&");
  EXPECT_EQ(print_using_integer64(fmt, 1, 0, out), 0);
  EXPECT_EQ(new_error, 13);
  new_error = 0;

  format("##");
  EXPECT_EQ(print_using_double(fmt, INFINITY, 0, out), 0);
  EXPECT_EQ(new_error, 5);
  new_error = 0;

  new_error = 7;  // nothing happens while an error waits
  format("##");
  EXPECT_EQ(print_using_integer64(fmt, 1, 0, out), 0);
  EXPECT_EQ(text(out), "");
}

}  // namespace
