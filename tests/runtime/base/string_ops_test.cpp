// String operations: comparisons, substrings, MID$ statement, INSTR, LSET/RSET,
// assignment rules and which descriptor each operation returns.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include "string_fixture.h"

namespace {

using StringOps = StringFixture;

// Each row gives the six expected results in the order eq, ne, lt, gt, le, ge, where true is -1
// and false is 0. A string that is a prefix of the other sorts below it, so "AB" against "ABC"
// gives -1 for lt and le.
TEST_F(StringOps, Comparisons) {
  struct Case {
    std::string a, b;
    int32 eq, ne, lt, gt, le, ge;
  } cases[] = {
      {"AB", "ABC", 0, -1, -1, 0, -1, 0},  {"ABC", "AB", 0, -1, 0, -1, 0, -1},
      {"", "A", 0, -1, -1, 0, -1, 0},      {"", "", -1, 0, 0, 0, -1, -1},
      {"AB", "AB", -1, 0, 0, 0, -1, -1},   {"\xC8", "d", 0, -1, 0, -1, 0, -1},  // CHR$(200) > CHR$(100): unsigned bytes
      {"abd", "abc", 0, -1, 0, -1, 0, -1},
  };
  for (auto &c : cases) {
    vxs *a = v(c.a), *b = v(c.b);
    SCOPED_TRACE(c.a + " vs " + c.b);
    EXPECT_EQ(vxs_equal(a, b), c.eq);
    EXPECT_EQ(vxs_notequal(a, b), c.ne);
    EXPECT_EQ(vxs_lessthan(a, b), c.lt);
    EXPECT_EQ(vxs_greaterthan(a, b), c.gt);
    EXPECT_EQ(vxs_lessorequal(a, b), c.le);
    EXPECT_EQ(vxs_greaterorequal(a, b), c.ge);
  }
}

// Every row runs on a variable, a reusable temporary and a constant, since the operations may
// treat each kind differently. MID$ clips a start before the string: start 0 with length 3 covers
// positions 0 to 2, and only 1 and 2 exist, hence "HE".
TEST_F(StringOps, Substrings) {
  struct Case {
    const char *what;
    // A plain function pointer: runtime functions fit directly, and the lambdas must capture
    // nothing.
    vxs *(*op)(vxs *);
    std::string in, out;
  } cases[] = {
      {"LEFT$ -1", [](vxs *s) { return vxs_left(s, -1); }, "HELLO", ""},
      {"LEFT$ 2", [](vxs *s) { return vxs_left(s, 2); }, "HELLO", "HE"},
      {"RIGHT$ 3", [](vxs *s) { return vxs_right(s, 3); }, "HELLO", "LLO"},
      {"RIGHT$ 9", [](vxs *s) { return vxs_right(s, 9); }, "HELLO", "HELLO"},
      {"MID$ 0,3", [](vxs *s) { return func_mid(s, 0, 3, 1); }, "HELLO", "HE"},
      {"MID$ 6", [](vxs *s) { return func_mid(s, 6, 0, 0); }, "HELLO", ""},
      {"MID$ 2", [](vxs *s) { return func_mid(s, 2, 0, 0); }, "HELLO", "ELLO"},
      {"MID$ 2,2", [](vxs *s) { return func_mid(s, 2, 2, 1); }, "HELLO", "EL"},
      {"MID$ 4,99", [](vxs *s) { return func_mid(s, 4, 99, 1); }, "HELLO", "LO"},
      {"MID$ -5,3", [](vxs *s) { return func_mid(s, -5, 3, 1); }, "HELLO", ""},
      {"MID$ 3,-1", [](vxs *s) { return func_mid(s, 3, -1, 1); }, "HELLO", ""},
      {"UCASE$", vxs_ucase, "aBc1z", "ABC1Z"},
      {"LCASE$", vxs_lcase, "aBc1Z\xC1", "abc1z\xC1"},
      {"LTRIM$", vxs_ltrim, "  a b ", "a b "},
      {"RTRIM$", vxs_rtrim, "  a b  ", "  a b"},
      {"RTRIM$ spaces", vxs_rtrim, "   ", ""},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.what);
    vxs *variable = v(c.in);
    EXPECT_EQ(text(c.op(variable)), c.out);
    EXPECT_EQ(text(variable), c.in);  // a variable argument is never changed
    // The operation may change a temporary in place or free it, so each call gets a fresh one.
    EXPECT_EQ(text(c.op(tmp(c.in))), c.out);
    EXPECT_EQ(text(c.op(lit(c.in.c_str()))), c.out);
    EXPECT_EQ(new_error, 0);
  }
}

// These checks compare descriptors, not text: when an operation would change nothing, the operand
// itself comes back instead of a copy.
TEST_F(StringOps, SameDescriptorReturned) {
  vxs *a = v("ABC"), *e = v("");
  EXPECT_EQ(vxs_add(a, e), a);
  EXPECT_EQ(vxs_add(e, a), a);
  EXPECT_EQ(vxs_ucase(a), a);
  EXPECT_EQ(vxs_left(a, 10), a);
  EXPECT_EQ(vxs_right(a, 3), a);
  EXPECT_EQ(func_mid(a, 1, 3, 1), a);
  EXPECT_EQ(vxs_ltrim(a), a);
  EXPECT_EQ(vxs_rtrim(a), a);
  vxs *lower = v("abc");
  EXPECT_EQ(vxs_lcase(lower), lower);
  // A reusable temporary is changed in place and returned.
  vxs *t = tmp("  xyz  ");
  // The calls build on each other: "  xyz  " becomes "xyz  ", then "xyz", then "XYZ", and MID$
  // from 2 for 1 leaves "Y", all in the one descriptor.
  EXPECT_EQ(vxs_ltrim(t), t);
  EXPECT_EQ(vxs_rtrim(t), t);
  EXPECT_EQ(vxs_ucase(t), t);
  EXPECT_EQ(text(t), "XYZ");
  EXPECT_EQ(func_mid(t, 2, 1, 1), t);
  EXPECT_EQ(text(t), "Y");
  // A consumed temporary is freed when a new string is made.
  vxs *c = lit("abc");
  // The slot is read before the call because vxs_ucase frees c; afterwards only the pointer's
  // value and the list entry are looked at.
  uint32 slot = c->temp_slot;
  vxs *u = vxs_ucase(c);
  EXPECT_NE(u, c);
  EXPECT_EQ(vxs_tmp_list[slot], VXS_RELEASED);
}

TEST_F(StringOps, Concatenation) {
  vxs *a = v("ab");
  vxs *r = vxs_add(a, tmp("cd"));
  EXPECT_EQ(text(r), "abcd");
  EXPECT_EQ(r->tmp, 1);
  EXPECT_EQ(text(a), "ab");
  // The variable is an operand twice, so the first sum must neither consume nor change it.
  EXPECT_EQ(text(vxs_add(vxs_add(lit("x"), a), a)), "xabab");
}

// A result longer than LEN can describe is error 14; the first operand comes back.
TEST_F(StringOps, ConcatenationBeyondTheLongestStringIsError14) {
  static uint8 byte = 'x';
  vxs *big = vxs_new_fixed(&byte, vxs_max_length - 31, 1);  // only its length is read
  // The constant has 32 characters, so the sum would be vxs_max_length - 31 + 32, one more than
  // the limit. The text of big must not be read, as only one byte stands behind its length.
  EXPECT_EQ(vxs_add(big, lit("0123456789abcdef0123456789abcdef")), big);
  EXPECT_EQ(new_error, 14);
  EXPECT_EQ(big->len, vxs_max_length - 31);
  new_error = 0;
}

// An assignment or append whose value raised an error keeps its target, a
// variable, a fixed-length string or one in the middle of a$ = a$ + x.
TEST_F(StringOps, AFailedAssignmentKeepsItsTarget) {
  static uint8 byte = 'x';
  uint8 fixed_bytes[4] = {'o', 'l', 'd', ' '};
  const struct {
    const char *name;
    // Called anew for each target, because every assignment needs its own value and its own error.
    std::function<vxs *()> value;
  } cases[] = {
      {"SPACE$(-1)", [] { return func_space(-1); }},
      {"STRING$(3, 256)", [] { return func_string(3, 256); }},
      {"CHR$(300)", [] { return func_chr_other(300); }},
      {"a sum past LEN's reach",
       [] {
         vxs *big = vxs_new_fixed(&byte, vxs_max_length - 31, 1);  // only its length is read
         return vxs_add(big, lit("0123456789abcdef0123456789abcdef"));
       }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    vxs *target = v("old"), *fixed = vxs_new_fixed(fixed_bytes, 4, 0);
    vxs_set(target, c.value());
    EXPECT_NE(new_error, 0);
    EXPECT_EQ(text(target), "old");
    // The error stays set until cleared. Without this the next assignment could be refused for the
    // old error and not for its own value.
    new_error = 0;
    vxs_set(fixed, c.value());
    EXPECT_EQ(text(fixed), "old ");
    new_error = 0;
    vxs_append(target, c.value());
    EXPECT_EQ(text(target), "old");
    new_error = 0;
    vxs_free(fixed);
  }
  // a$ = a$ + x joins x in place, sharing a$'s bytes with the sum, when an
  // error is already pending in the statement: a$ keeps its bytes, and the sum's
  // go with it.
  vxs *target = v("old");
  new_error = 5;
  vxs_set(target, vxs_add(target, lit("xyz")));
  EXPECT_EQ(text(target), "old");
  new_error = 0;
  // A new string may take the heap space after target, which would show if target still counted
  // the bytes of the dropped sum as its own.
  vxs *after = v("after");
  EXPECT_EQ(text(target), "old");
  EXPECT_EQ(text(after), "after");
  // With the error cleared the same form of statement works again, and nothing of "xyz" shows up
  // in the result.
  vxs_set(target, vxs_add(target, lit("new")));
  EXPECT_EQ(text(target), "oldnew");
}

// The passed field tells whether a length was given: without it the whole source is used, while a
// given length of 0 writes nothing. A start below 1 uses up source characters: start 0 drops the X
// of "XYZ" and puts "YZ" at positions 1 and 2, and start -3 uses up all three. The destination
// never changes length.
TEST_F(StringOps, MidStatement) {
  struct Case {
    std::string dest;
    int32 start, length, passed;
    std::string src, out;
  } cases[] = {
      {"abcd", 0, 0, 0, "XYZ", "YZcd"}, {"abcd", 2, 0, 0, "XY", "aXYd"},  {"abcd", 3, 0, 0, "XYZ", "abXY"},
      {"abcd", 2, 1, 1, "XYZ", "aXcd"}, {"abcd", 5, 0, 0, "XYZ", "abcd"}, {"abcd", -3, 0, 0, "XYZ", "abcd"},
      {"abcd", 1, 0, 1, "XYZ", "abcd"},
  };
  for (auto &c : cases) {
    vxs *d = v(c.dest);
    sub_mid(d, c.start, c.length, lit(c.src.c_str()), c.passed);
    EXPECT_EQ(text(d), c.out) << c.dest << " " << c.start << " " << c.src;
  }
  vxs *same = v("abcdef");  // source and destination are one string: a move
  // Four bytes fit from position 3, so "abcd" moves onto "cdef". A plain forward byte copy would
  // read bytes it had already overwritten and give "ababab".
  sub_mid(same, 3, 0, same, 0);
  EXPECT_EQ(text(same), "ababcd");
  sub_mid(nothingstring, 1, 0, lit("Q"), 0);
  EXPECT_EQ(nothingstring->len, 0u);
  vxs *d = v("abc");
  // With an error already pending, sub_mid must leave its destination alone. TearDown clears the
  // error.
  new_error = 5;
  sub_mid(d, 1, 0, lit("Z"), 0);
  EXPECT_EQ(text(d), "abc");
}

// Results are positions in the whole string, not counted from start. An empty find returns the
// start position, 1 when none is passed, but 0 when that position lies outside the string: start 4
// in "abc" gives 0. A negative start searches from the beginning when find is not empty.
TEST_F(StringOps, Instr) {
  struct Case {
    int32 start, passed;
    std::string s, find;
    int32 result;
  } cases[] = {
      {0, 0, "abc", "", 1},       {0, 1, "abc", "", 0},     {0, 0, "", "", 0},         {3, 1, "abc", "c", 3},
      {4, 1, "abc", "", 0},       {2, 1, "abc", "", 2},     {0, 0, "abcabc", "ca", 3}, {4, 1, "abcabc", "abc", 4},
      {5, 1, "abcabc", "abc", 0}, {0, 0, "aaab", "aab", 2}, {0, 0, "abc", "abcd", 0},  {-5, 1, "xabc", "b", 3},
  };
  for (auto &c : cases) EXPECT_EQ(func_instr(c.start, v(c.s), v(c.find), c.passed), c.result) << c.s << "/" << c.find;
}

TEST_F(StringOps, AscChrSpaceString) {
  EXPECT_EQ(vxs_asc(lit("A")), 65);
  EXPECT_EQ(vxs_asc(lit("\xFF")), 255);
  EXPECT_EQ(vxs_asc_pos(lit("ABC"), 3), 67);
  EXPECT_EQ(new_error, 0);
  EXPECT_EQ(vxs_asc(lit("")), 0);
  EXPECT_EQ(new_error, 5);
  new_error = 0;
  EXPECT_EQ(vxs_asc(lit("ABC"), 4), 0);
  EXPECT_EQ(new_error, 5);
  new_error = 0;
  EXPECT_EQ(text(func_chr(256)), "");
  EXPECT_EQ(new_error, 5);
  new_error = 0;
  // The expected string is built by count, because a std::string made from the literal "\0" would
  // be empty.
  EXPECT_EQ(text(func_chr(0)), std::string(1, '\0'));
  EXPECT_EQ(text(func_space(3)), "   ");
  EXPECT_EQ(text(func_string(2, 'z')), "zz");
  // Given a string instead of a code, STRING$ repeats only its first character.
  EXPECT_EQ(text(func_string(3, lit("ab"))), "aaa");
  EXPECT_EQ(new_error, 0);
  EXPECT_EQ(text(func_string(3, lit(""))), "");
  EXPECT_EQ(new_error, 5);
  new_error = 0;
  // Cut to a byte, 256 would become 0 and -1 would become 255, both valid codes, so the check has
  // to come before any narrowing.
  for (int32 code : {256, -1}) {
    EXPECT_EQ(text(func_string(3, code)), "") << code;
    EXPECT_EQ(new_error, 5);
    new_error = 0;
  }
  EXPECT_EQ(text(func_string(1, 255)), "\xFF");
  // The first argument becomes the first byte, and 0x1234 follows low byte first.
  EXPECT_EQ(text(func_varptr_helper(3, 0x1234)), std::string("\x03\x34\x12", 3));
}

// A count or position out of range of its LONG argument is an error, never cut
// to 32 bits; SPACE$ and STRING$ refuse negative counts too. LEFT$, RIGHT$ and
// MID$ keep clipping what a LONG holds.
TEST_F(StringOps, OutOfRangeCountsRaiseError5) {
  // The cast comes before the shift so that 2^32 is computed in 64 bits. Cut to 32 bits, big + 2
  // would be 2 and LEFT$ would return "ab" without an error; 2 - big would likewise become 2.
  const int64 big = (int64)1 << 32;
  struct Case {
    const char *what;
    std::function<vxs *()> call;
    std::string result;
    int32 error;
  } cases[] = {
      {"SPACE$(-1)", [] { return func_space(-1); }, "", 5},
      {"SPACE$(2^32 + 1)", [&] { return func_space(big + 1); }, "", 5},
      {"SPACE$(0)", [] { return func_space(0); }, "", 0},
      {"STRING$(3E9, 65)", [] { return func_string(3000000000LL, 65); }, "", 5},
      {"STRING$(-2, \"x\")", [&] { return func_string(-2, lit("x")); }, "", 5},
      {"STRING$(2^32 + 2, 65)", [&] { return func_string(big + 2, 65); }, "", 5},
      {"LEFT$(s, 2^32 + 2)", [&] { return vxs_left(lit("abcdef"), big + 2); }, "", 5},
      {"LEFT$(s, 2^31 - 1)", [&] { return vxs_left(lit("abcdef"), INT32_MAX); }, "abcdef", 0},
      {"LEFT$(s, -1)", [&] { return vxs_left(lit("abcdef"), -1); }, "", 0},
      {"RIGHT$(s, -2^32 + 2)", [&] { return vxs_right(lit("abcdef"), 2 - big); }, "", 5},
      {"RIGHT$(s, 2)", [&] { return vxs_right(lit("abcdef"), 2); }, "ef", 0},
      {"MID$(s, 2^32 + 2)", [&] { return func_mid(lit("abcdef"), big + 2, 0, 0); }, "", 5},
      {"MID$(s, 2, 2^32 + 1)", [&] { return func_mid(lit("abcdef"), 2, big + 1, 1); }, "", 5},
      {"MID$(s, 2, 3)", [&] { return func_mid(lit("abcdef"), 2, 3, 1); }, "bcd", 0},
  };
  for (const Case &c : cases) {
    new_error = 0;
    EXPECT_EQ(text(c.call()), c.result) << c.what;
    EXPECT_EQ(new_error, c.error) << c.what;
  }
  new_error = 0;
}

// The destination keeps its length of 4. A short source is padded with spaces, on the right by
// LSET and on the left by RSET; a long one keeps its leftmost characters in both, so RSET of
// "abcdef" gives "abcd", not "cdef".
TEST_F(StringOps, LsetRset) {
  vxs *d = v("wxyz");
  sub_lset(d, lit("AB"));
  EXPECT_EQ(text(d), "AB  ");
  sub_rset(d, lit("AB"));
  EXPECT_EQ(text(d), "  AB");
  sub_lset(d, lit("123456"));
  EXPECT_EQ(text(d), "1234");
  sub_rset(d, lit("abcdef"));
  EXPECT_EQ(text(d), "abcd");
}

TEST_F(StringOps, AssignmentRules) {
  uint8 buf[4];
  vxs *fixed = vxs_new_fixed(buf, 4, 0);
  vxs_set(fixed, lit("toolong"));
  EXPECT_EQ(text(fixed), "tool");
  vxs_set(fixed, lit("ab"));
  EXPECT_EQ(text(fixed), "ab  ");
  vxs_free(fixed);

  vxs *a = v("start");
  vxs *t = tmp("adopted");
  // Saved before the assignment, since t must not be used once vxs_set has taken it.
  uint8 *bytes = t->chr;
  vxs_set(a, t);  // takes the temporary's bytes over
  EXPECT_EQ(a->chr, bytes);
  EXPECT_EQ(text(a), "adopted");
  // The heap list must name the descriptor that now owns the bytes, which is a and no longer t.
  EXPECT_EQ(vxs_main_list.entry[a->heap_slot], a);

  uint8 *place = a->chr;
  vxs_set(a, lit("ab"));  // shorter: in place
  EXPECT_EQ(a->chr, place);
  vxs_set(a, lit("abcdefghij"));  // longer: grows into the spare bytes
  EXPECT_EQ(text(a), "abcdefghij");

  vxs_set(a, a);  // onto itself
  EXPECT_EQ(text(a), "abcdefghij");

  vxs *b = v("x");
  vxs *c = v("y");
  // The std::string lives to the end of the full expression, so its characters still exist while
  // vxs_set reads them.
  vxs_set(b, lit(std::string(200, 'q').c_str()));  // no room before c: relocated
  EXPECT_EQ(text(b), std::string(200, 'q'));
  EXPECT_EQ(text(c), "y");
  EXPECT_EQ(vxs_main_list.entry[b->heap_slot], b);
}

// The four descriptor bytes hold the length and then the offset from dblock, each low byte first.
// An assignment that grows the string from 2 to 11 bytes must rewrite both to match.
TEST_F(StringOps, ConventionalStringRecordsFollowAssignment) {
  vxs *c = vxs_new_cmem(2, 0);
  vxs_set(c, lit("hello there"));
  EXPECT_EQ(text(c), "hello there");
  uint16 length = c->cmem_descriptor[0] | c->cmem_descriptor[1] << 8;
  uint16 offset = c->cmem_descriptor[2] | c->cmem_descriptor[3] << 8;
  EXPECT_EQ(length, 11);
  EXPECT_EQ(dblock + offset, c->chr);
  vxs_free(c);
}

TEST_F(StringOps, SwapString) {
  vxs *a = v("first"), *b = v("2nd");
  swap_string(a, b);
  EXPECT_EQ(text(a), "2nd");
  EXPECT_EQ(text(b), "first");
  // A fixed-length element passed as a temporary on either side stays live
  // until the statement's cleanup.
  uint8 cells[3] = {'x', 'y', 'z'};
  // The two passes undo each other: the first puts "2nd" into cells and "xyz" into a, and the
  // second swaps them back.
  for (int32 fixed_first = 0; fixed_first <= 1; fixed_first++) {
    uint32 base = vxs_tmp_list_nexti;
    vxs *t = vxs_new_fixed(cells, 3, 1);
    if (fixed_first) swap_string(t, a);
    else swap_string(a, t);
    EXPECT_EQ(std::string((char *)cells, 3), fixed_first ? "xyz" : "2nd");
    // Had the swap released t, one of these new strings could be given its descriptor, so neither
    // may equal t.
    vxs *after[2] = {vxs_new(0, 0), vxs_new(0, 0)};
    EXPECT_TRUE(after[0] != t && after[1] != t);
    vxs_free(after[0]);
    vxs_free(after[1]);
    vxs_cleanup(base, 0);
  }
  EXPECT_EQ(std::string((char *)cells, 3), "xyz");
  EXPECT_EQ(text(a), "2nd");
  int32 x = 1, y = 2;
  swap_32(&x, &y);
  EXPECT_EQ(x, 2);
  // Seven is no multiple of 2, 4 or 8, so a swap in wider units must also handle the tail; the
  // last byte of each block is the one checked.
  uint8 p[7] = {1, 2, 3, 4, 5, 6, 7}, q[7] = {9, 9, 9, 9, 9, 9, 9};
  swap_block(p, q, 7);
  EXPECT_EQ(p[6], 9);
  EXPECT_EQ(q[6], 7);
}

}  // namespace
