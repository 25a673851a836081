// Appending to a string variable at the end of the heap happens in place; the result
// shares the variable's bytes until it is assigned back, and every other use of either
// string must still see its own value.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "string_fixture.h"

namespace {

// Holds the result of vxs_add on a variable while the test assigns it, writes or frees the
// variable, passes the result on, or compacts the heap, then compares the texts on both sides. The
// teardown runs the fixture's cleanup first and only then requires vxs_shared_tmp to be null, so a
// share that outlives its test is a failure too.
struct StringAppend : StringFixture {
  void TearDown() override {
    StringFixture::TearDown();
    EXPECT_EQ(vxs_shared_tmp, nullptr);
  }
};

TEST_F(StringAppend, LoopAppendsInPlaceAndAdopts) {
  vxs *a = v("");
  std::string expect;
  for (int i = 0; i < 20000; i++) {
    vxs_set(a, vxs_add(a, lit(i % 2 ? "xy" : "z")));
    vxs_set(a, vxs_add(vxs_add(a, vxs_str(int32(i))), lit(",")));
    expect += i % 2 ? "xy" : "z";
    // vxs_str puts a space before a non-negative number, so round 0 adds "z" and then " 0,".
    expect += " " + std::to_string(i) + ",";
    vxs_cleanup(base, 0);
  }
  EXPECT_EQ(text(a), expect);
  // After all the adoptions the heap slot must still lead back to the variable, not to a
  // temporary.
  EXPECT_EQ(vxs_main_list.entry[a->heap_slot], a);
}

TEST_F(StringAppend, ResultAssignedElsewhereKeepsItsValue) {
  vxs *a = v("abc");
  vxs *b = v("");
  vxs_set(b, vxs_add(a, lit("d")));
  vxs_set(a, lit("zz"));
  EXPECT_EQ(text(a), "zz");
  EXPECT_EQ(text(b), "abcd");
}

TEST_F(StringAppend, WritingTheVariableFirstLeavesThePendingResultIntact) {
  // Each write runs while t is pending; LSET and RSET pad to the old length of three, so "L"
  // becomes "L  ".
  struct Case {
    const char *what;
    void (*write)(vxs *);
    const char *after;
  } cases[] = {
      {"assignment", [](vxs *a) { vxs_set(a, lit("QQ")); }, "QQ"},
      {"MID$", [](vxs *a) { sub_mid(a, 1, 0, lit("Z"), 0); }, "Zbc"},
      {"LSET", [](vxs *a) { sub_lset(a, lit("L")); }, "L  "},
      {"RSET", [](vxs *a) { sub_rset(a, lit("R")); }, "  R"},
  };
  for (auto &c : cases) {
    vxs *a = v("abc");
    vxs *t = vxs_add(a, lit("d"));
    c.write(a);
    EXPECT_EQ(text(a), c.after) << c.what;
    EXPECT_EQ(text(t), "abcd") << c.what;
    vxs *d = v("");
    vxs_set(d, t);
    EXPECT_EQ(text(d), "abcd") << c.what;
  }
}

TEST_F(StringAppend, InPlaceFunctionsCopyTheSharedResult) {
  vxs *a = v("abc");
  vxs *u = vxs_ucase(vxs_add(a, lit("d")));
  EXPECT_EQ(text(u), "ABCD");
  EXPECT_EQ(text(a), "abc");
  vxs *r = vxs_right(vxs_add(a, lit("!")), 2);
  EXPECT_EQ(text(r), "c!");
  EXPECT_EQ(text(a), "abc");
}

TEST_F(StringAppend, FreeingTheVariableHandsTheBytesToTheResult) {
  vxs *a = var("abc");
  vxs *t = vxs_add(a, lit("d"));
  vxs_free(a);
  EXPECT_EQ(text(t), "abcd");
  EXPECT_EQ(t->readonly, 0);
  vxs *d = v("");
  // The address is noted before the assignment, so the check below proves that d took over the
  // bytes without a copy.
  uint8 *bytes = t->chr;
  vxs_set(d, t);
  EXPECT_EQ(d->chr, bytes);
  EXPECT_EQ(text(d), "abcd");
}

TEST_F(StringAppend, CompactionMovesThePairTogether) {
  vxs *gap = v(std::string(4000, 'g'));
  vxs *a = v("head");
  vxs *t = vxs_add(a, lit("-tail"));
  // Freeing the 4000 bytes in front of the pair gives compaction a hole to close.
  vxs_free(gap);
  vars.erase(vars.begin());
  vxs_main_heap_compact(vxs_main_heap.size);  // also grows the heap
  EXPECT_EQ(text(a), "head");
  EXPECT_EQ(text(t), "head-tail");
  EXPECT_EQ(t->chr, a->chr);
  vxs_set(a, t);
  EXPECT_EQ(text(a), "head-tail");
}

TEST_F(StringAppend, SelfConcatenation) {
  vxs *a = v("ab");
  vxs_set(a, vxs_add(a, a));
  EXPECT_EQ(text(a), "abab");
  vxs *t = vxs_add(a, lit("x"));
  // t holds "ababx" while a still ends after "abab", so both lengths matter here.
  vxs *twice = vxs_add(t, a);
  EXPECT_EQ(text(twice), "ababxabab");
  EXPECT_EQ(text(a), "abab");
}

}  // namespace
