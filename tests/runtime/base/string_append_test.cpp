// Appending to a string variable at the end of the heap happens in place; the result
// shares the variable's bytes until it is assigned back, and every other use of either
// string must still see its own value.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "string_fixture.h"

namespace {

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
    expect += " " + std::to_string(i) + ",";
    vxs_cleanup(base, 0);
  }
  EXPECT_EQ(text(a), expect);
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
  uint8 *bytes = t->chr;
  vxs_set(d, t);
  EXPECT_EQ(d->chr, bytes);
  EXPECT_EQ(text(d), "abcd");
}

TEST_F(StringAppend, CompactionMovesThePairTogether) {
  vxs *gap = v(std::string(4000, 'g'));
  vxs *a = v("head");
  vxs *t = vxs_add(a, lit("-tail"));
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
  vxs *twice = vxs_add(t, a);
  EXPECT_EQ(text(twice), "ababxabab");
  EXPECT_EQ(text(a), "abab");
}

// vxs_append(a, b) leaves a as vxs_set(a, vxs_add(a, b)) would, in place where a
// ends the heap, else by the assignment's own paths.
TEST_F(StringAppend, AppendGrowsTheVariableInPlace) {
  vxs *a = v("ab");
  uint8 *bytes = a->chr;
  uint32 listed = vxs_main_list.next, temps = vxs_tmp_list_nexti;
  for (int i = 0; i < 5000; i++) vxs_append(a, func_chr('c' + i % 3));
  vxs_append(a, tmp("-t"));
  vxs_append(a, a);
  EXPECT_EQ(a->chr, bytes);
  EXPECT_EQ(vxs_main_list.next, listed);
  EXPECT_EQ(vxs_tmp_list_nexti, temps);
  std::string part = "ab";
  for (int i = 0; i < 5000; i++) part += char('c' + i % 3);
  part += "-t";
  EXPECT_EQ(text(a), part + part);
  // The heap's top covers a, with at most half as much again kept free after it.
  uint64 end = static_cast<uint64>(a->chr + a->len - vxs_main_heap.base);
  EXPECT_GE(vxs_main_heap.top, end);
  EXPECT_LE(vxs_main_heap.top, end + a->len / 2 + 32);
  // What another string takes next starts after that room.
  vxs *next = v("n");
  EXPECT_GE(next->chr, a->chr + a->len);
  vxs_append(a, lit("z"));
  EXPECT_EQ(text(a), part + part + "z");
  EXPECT_EQ(text(next), "n");
}

// vxs_append_chr(a, code) leaves a and the error as vxs_append(a, func_chr(code))
// does, for every kind of a and for codes outside 0-255, and no temporary.
TEST_F(StringAppend, AppendOfOneCodeAsOfItsCharacter) {
  struct Case {
    const char *what;
    vxs *(*make)(StringFixture &);
    int32 code;
  } cases[] = {
      {"a variable ending the heap", [](StringFixture &f) { return f.v("ab"); }, 'c'},
      {"an empty variable", [](StringFixture &f) { return f.v(""); }, 'c'},
      {"byte 0", [](StringFixture &f) { return f.v("ab"); }, 0},
      {"byte 255", [](StringFixture &f) { return f.v("ab"); }, 255},
      {"code 256", [](StringFixture &f) { return f.v("ab"); }, 256},
      {"code -1", [](StringFixture &f) { return f.v("ab"); }, -1},
      {"a variable before another",
       [](StringFixture &f) {
         vxs *a = f.v("ab");
         f.v("after");
         return a;
       },
       'c'},
      {"a variable with a pending extension",
       [](StringFixture &f) {
         vxs *a = f.v("ab");
         vxs_add(a, lit("?"));
         return a;
       },
       'c'},
      {"a temporary", [](StringFixture &) { return tmp("ab"); }, 'c'},
      {"a fixed-length string",
       [](StringFixture &f) {
         static uint8 bytes[3];
         std::memcpy(bytes, "abc", 3);
         f.vars.push_back(vxs_new_fixed(bytes, 3, 0));
         return f.vars.back();
       },
       'c'},
      {"a conventional-memory string",
       [](StringFixture &f) {
         f.vars.push_back(vxs_new_cmem(2, 0));
         std::memcpy(f.vars.back()->chr, "ab", 2);
         return f.vars.back();
       },
       'c'},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    vxs *twin = c.make(*this);
    vxs *expected = vxs_append(twin, func_chr(c.code));
    std::string value = text(expected);
    int32 error = new_error;
    new_error = 0;
    vxs_cleanup(base, 0);
    vxs *a = c.make(*this);
    uint32 temps = vxs_tmp_list_nexti;
    vxs *got = vxs_append_chr(a, c.code);
    EXPECT_EQ(vxs_tmp_list_nexti, temps);  // none left for the statement to free
    EXPECT_EQ(text(got), value);
    EXPECT_EQ(new_error, error);
    new_error = 0;
    vxs_cleanup(base, 0);
  }
  vxs *a = v("a");  // many in turn, as a loop makes them
  std::string expect = "a";
  for (int i = 0; i < 100000; i++) {
    vxs_append_chr(a, 65 + i % 26);
    expect += char(65 + i % 26);
  }
  EXPECT_EQ(text(a), expect);
}

// Whatever happens to the store between appends, bytes appended through the append
// window land in the variable alone: every live string keeps its value, and the
// live strings lie apart, below the heap's top, in list order.
static void expect_heap_apart() {
  const vxs_heap &h = vxs_main_heap;
  uint8 *end = h.base;
  for (uint32 i = 0; i < vxs_main_list.next; i++) {
    vxs *s = vxs_main_list.entry[i];
    if (s == VXS_RELEASED || s == vxs_shared_tmp) continue;
    EXPECT_GE(s->chr, end) << "entry " << i;
    end = s->chr + s->len;
  }
  EXPECT_LE(end, h.base + h.top);
  if (vxs_append_owner) {
    EXPECT_LE(vxs_append_end, h.base + h.top);
  }
}

TEST_F(StringAppend, TheAppendWindowSurvivesNothingThatMovesOrTakesItsBytes) {
  struct Case {
    const char *what;
    // Changes the store after a's window opens; returns a's value after it.
    std::string (*change)(StringFixture &f, vxs *a, vxs *other);
  } cases[] = {
      {"a new variable after it",
       [](StringFixture &f, vxs *a, vxs *) {
         f.v("new");
         return text(a);
       }},
      {"a temporary freed, then another string",
       [](StringFixture &f, vxs *a, vxs *) {
         vxs_free(tmp(std::string(100, 't')));
         f.v("next");
         return text(a);
       }},
      {"assigned a shorter value",
       [](StringFixture &, vxs *a, vxs *) {
         vxs_set(a, lit("s"));
         return std::string("s");
       }},
      {"assigned a longer value in place",
       [](StringFixture &, vxs *a, vxs *) {
         std::string longer = text(a) + "12345";
         vxs_set(a, lit(longer.c_str()));
         return longer;
       }},
      {"assigned a temporary before it",
       [](StringFixture &, vxs *a, vxs *other) {
         vxs_set(a, vxs_add(other, lit("+")));
         return std::string("other+");
       }},
      {"cleared in place",
       [](StringFixture &, vxs *a, vxs *) {
         a->len = 0;
         return std::string();
       }},
      {"the heap compacted and grown",
       [](StringFixture &, vxs *a, vxs *) {
         vxs_main_heap_compact(vxs_main_heap.size);
         return text(a);
       }},
      {"swapped",
       [](StringFixture &, vxs *a, vxs *other) {
         std::string was = text(a);
         swap_string(a, other);
         EXPECT_EQ(text(other), was);
         return std::string("other");
       }},
      {"an extension pending",
       [](StringFixture &f, vxs *a, vxs *) {
         std::string was = text(a);
         vxs *t = vxs_add(a, lit("xy"));
         vxs_append_chr(a, '!');
         EXPECT_EQ(text(t), was + "xy");
         vxs_cleanup(f.base, 0);
         return was + "!";
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    vxs *other = v("other");
    vxs *a = v("a");
    for (int i = 0; i < 100; i++) vxs_append_chr(a, 'b');
    ASSERT_EQ(vxs_append_owner, a);
    std::string expect = c.change(*this, a, other);
    std::string other_value = text(other);
    std::vector<std::string> values;
    for (vxs *s : vars) values.push_back(text(s));
    // A few bytes, which the window may still hold; a string made then; many more.
    for (int n : {3, 0, 200}) {
      if (!n) {
        v("probe");
        values.push_back("probe");
      }
      for (int i = 0; i < n; i++) {
        vxs_append_chr(a, 'c' + i % 3);
        expect += char('c' + i % 3);
      }
      expect_heap_apart();
    }
    EXPECT_EQ(text(a), expect);
    EXPECT_EQ(text(other), other_value);
    for (size_t i = 0; i < vars.size(); i++) {
      if (vars[i] != a) {
        EXPECT_EQ(text(vars[i]), values[i]);
      }
    }
    expect_heap_apart();
    vxs_cleanup(base, 0);
    for (vxs *s : vars) vxs_free(s);
    vars.clear();
    EXPECT_EQ(vxs_append_owner, nullptr);
  }
}

TEST_F(StringAppend, AppendOfEveryOtherKind) {
  vxs *a = v("a");
  vxs *b = v("b");
  for (int i = 0; i < 300; i++) {  // in turn: neither ends the heap for long
    vxs_append(a, lit("x"));
    vxs_append(b, a);
    vxs_cleanup(base, 0);
  }
  EXPECT_EQ(text(a), "a" + std::string(300, 'x'));
  std::string expect = "b";
  for (int i = 1; i <= 300; i++) expect += "a" + std::string(i, 'x');
  EXPECT_EQ(text(b), expect);
  vxs *e = v("");
  vxs *t = tmp("adopted");
  uint8 *bytes = t->chr;
  vxs_append(e, t);
  EXPECT_EQ(text(e), "adopted");
  EXPECT_EQ(e->chr, bytes);
  vxs_append(e, lit(""));
  EXPECT_EQ(text(e), "adopted");
  uint8 field[4] = {'f', 'i', 'x', 'd'};
  vxs *f = vxs_new_fixed(field, 4, 0);
  vxs_append(f, lit("!!"));
  EXPECT_EQ(text(f), "fixd");
  vxs_free(f);
  vxs *c = vxs_new_cmem(2, 0);
  std::memcpy(c->chr, "cm", 2);
  vxs_append(c, lit("em"));
  vxs_append(c, c);
  EXPECT_EQ(text(c), "cmemcmem");
  EXPECT_EQ(c->cmem_descriptor[0], 8);
  EXPECT_EQ(c->cmem_descriptor[2] + 256 * c->cmem_descriptor[3], c->chr - dblock);
  vxs_free(c);
  vxs *pending = vxs_add(a, lit("?"));  // a shared extension of a is pending
  vxs_append(b, lit("!"));
  EXPECT_EQ(text(pending), text(a) + "?");
  EXPECT_EQ(text(b), expect + "!");
  vxs_set(a, pending);
  EXPECT_EQ(text(a), "a" + std::string(300, 'x') + "?");
}

// A variable that must move for an append takes room to grow with it: strings built
// in turn, or with a variable assigned between the appends, move now and then only.
TEST_F(StringAppend, AMovedStringKeepsRoomToGrow) {
  vxs *a = v("a");
  vxs *b = v("b");
  vxs *t = v("");
  std::string ta = "a", tb = "b";
  int moves = 0;
  for (int i = 0; i < 20000; i++) {
    uint8 *at = a->chr;
    vxs_set(t, tmp(std::to_string(i % 10)));
    vxs_append(a, t);
    vxs_append(b, lit("yy"));
    vxs_cleanup(base, 0);
    moves += a->chr != at;
    ta += std::to_string(i % 10);
    tb += "yy";
  }
  EXPECT_EQ(text(a), ta);
  EXPECT_EQ(text(b), tb);
  EXPECT_LT(moves, 40);
  EXPECT_EQ(vxs_main_list.entry[a->heap_slot], a);
  EXPECT_EQ(vxs_main_list.entry[b->heap_slot], b);
}

TEST_F(StringAppend, AMoveThatCompactsAndGrowsTheHeap) {
  vxs *gap = v(std::string(1000, 'g'));
  std::string big(vxs_main_heap.size / 2, 'a');
  vxs *a = v(big);
  vxs *after = v("after");
  const std::string more(40, 'b');  // more than the 32 spare bytes of a new string
  vxs *b = v(more);
  vxs_free(gap);
  vars.erase(vars.begin());
  uint64 size = vxs_main_heap.size;
  vxs_append(a, b);
  EXPECT_GT(vxs_main_heap.size, size);
  EXPECT_EQ(text(a), big + more);
  EXPECT_EQ(text(b), more);
  EXPECT_EQ(text(after), "after");
  vxs_append(a, after);
  EXPECT_EQ(text(a), big + more + "after");
}

TEST_F(StringAppend, ChrResultsAreSharedAndNeverChanged) {
  vxs *c = func_chr('q');
  EXPECT_EQ(func_chr('q'), c);
  EXPECT_EQ(c->tmp, 0);
  EXPECT_EQ(text(vxs_ucase(c)), "Q");
  EXPECT_EQ(text(vxs_add(c, lit("r"))), "qr");
  vxs *a = v("");
  vxs_set(a, c);
  sub_mid(a, 1, 1, lit("z"), 1);
  vxs_cleanup(base, 0);
  EXPECT_EQ(text(a), "z");
  EXPECT_EQ(text(c), "q");
}

}  // namespace
