// The string store: heaps, lists, temporaries, conventional strings and their records.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstring>
#include <string>
#include <vector>
#include "string_fixture.h"
#include "tests/support/subprocess.h"

namespace {

uint16 record_word(vxs *s, int i) { return s->cmem_descriptor[2 * i] | s->cmem_descriptor[2 * i + 1] << 8; }

using StringStore = StringFixture;

TEST_F(StringStore, PermanentStrings) {
  EXPECT_EQ(nothingstring->len, 0u);
  EXPECT_EQ(nothingstring->cmem_resident, 1);
  ASSERT_NE(nothingstring->cmem_descriptor, nullptr);
  EXPECT_EQ(text(singlespace_string), " ");
  EXPECT_EQ(record_word(singlespace_string, 0), 1);
  EXPECT_EQ(record_word(singlespace_string, 1), singlespace_string->chr - dblock);
}

TEST_F(StringStore, HeapTopRules) {
  vxs *a = vxs_new(10, 0);
  uint64 top = vxs_main_heap.top;
  vxs *z = vxs_new(0, 0);
  EXPECT_EQ(vxs_main_heap.top, top + 32);  // size 0 still takes the spare bytes
  vxs *b = vxs_new(5, 0);
  vxs_free(b);  // top: 32 past the end of the string below
  EXPECT_EQ(vxs_main_heap.top, static_cast<uint64>(z->chr + z->len - vxs_main_heap.base) + 32);
  vxs_free(z);
  EXPECT_EQ(vxs_main_heap.top, static_cast<uint64>(a->chr + 10 - vxs_main_heap.base) + 32);
  vxs_free(a);
  if (vxs_main_list.next == 0) {
    EXPECT_EQ(vxs_main_heap.top, 0u);
  }
}

TEST_F(StringStore, CompactionClosesGapsAboveThirtyTwoBytes) {
  vxs_main_heap_compact(0);  // whatever lives already now ends at the top
  vxs *x = make("xxxxxxxxxx", 0), *y = make("yyyyyyyyyy", 0);
  vxs *z = make("zzzzzzzzzz", 0), *w = make("wwwwwwwwww", 0);
  uint8 *at = x->chr;
  EXPECT_EQ(y->chr, at + 42);
  vxs_free(z);
  uint64 size = vxs_main_heap.size;
  vxs_main_heap_compact(0);
  EXPECT_EQ(x->chr, at);       // no gap
  EXPECT_EQ(y->chr, at + 42);  // a gap of 32 stays
  EXPECT_EQ(w->chr, at + 52);  // a larger gap closes
  EXPECT_EQ(vxs_main_heap.base + vxs_main_heap.top, at + 62);
  EXPECT_EQ(vxs_main_heap.size, size);
  vxs_main_heap_compact(size);  // a request that cannot fit grows the heap
  EXPECT_EQ(vxs_main_heap.size, 3 * size);
  EXPECT_EQ(text(x) + text(y) + text(w), "xxxxxxxxxxyyyyyyyyyywwwwwwwwww");
  for (vxs *s : {x, y, w}) vxs_free(s);
}

TEST_F(StringStore, TextDescriptors) {
  vxs *n = vxs_new_txt(nullptr);
  EXPECT_EQ(n->len, 0u);
  EXPECT_EQ(n->readonly, 1);
  EXPECT_EQ(n->tmp, 1);
  vxs *t = vxs_new_txt_len("hello", 3);
  EXPECT_EQ(text(t), "hel");
  EXPECT_EQ(text(vxs_new_txt("abc")), "abc");
}

TEST_F(StringStore, TemporaryListShrinksOverReleasedEntries) {
  vxs *a = vxs_new(1, 1), *b = vxs_new(1, 1), *c = vxs_new(1, 1);
  uint32 next = vxs_tmp_list_nexti;
  vxs_free(b);
  EXPECT_EQ(vxs_tmp_list[next - 2], VXS_RELEASED);
  EXPECT_EQ(vxs_tmp_list_nexti, next);
  vxs_free(c);  // lowers the index past b's released entry too
  EXPECT_EQ(vxs_tmp_list_nexti, next - 2);
  EXPECT_EQ(vxs_tmp_list[vxs_tmp_list_nexti - 1], a);
  EXPECT_EQ(vxs_cleanup(vxs_tmp_list_nexti, 42), 42);  // nothing to free
  EXPECT_EQ(vxs_tmp_list[vxs_tmp_list_nexti - 1], a);
  EXPECT_EQ(vxs_cleanup(base, -7), -7);
  EXPECT_EQ(vxs_tmp_list_nexti, base);
}

TEST_F(StringStore, ConventionalCompactionRewritesRecords) {
  vxs *a = vxs_new_cmem(3, 0), *b = vxs_new_cmem(4, 0), *c = vxs_new_cmem(2, 0);
  std::memcpy(a->chr, "aaa", 3);
  std::memcpy(b->chr, "bbbb", 4);
  std::memcpy(c->chr, "cc", 2);
  EXPECT_EQ(record_word(b, 0), 4);
  vxs_free(b);
  vxs_cmem_compact(0);
  // Live strings lie from offset 256 up in list order without gaps.
  uint8 *cursor = dblock + 256;
  for (uint32 i = 0; i < vxs_cmem_list.next; i++) {
    vxs *s = vxs_cmem_list.entry[i];
    if (s == VXS_RELEASED) continue;
    EXPECT_EQ(s->chr, cursor);
    if (s->cmem_descriptor) {
      EXPECT_EQ(record_word(s, 1), s->chr - dblock);
    }
    cursor += s->len;
  }
  EXPECT_EQ(vxs_cmem_sp, cursor - dblock);
  EXPECT_EQ(text(a), "aaa");
  EXPECT_EQ(text(c), "cc");
  EXPECT_EQ(record_word(c, 1), c->chr - dblock);
  EXPECT_EQ(c->cmem_descriptor_offset, c->cmem_descriptor - dblock);
  vxs_free(a);
  vxs_free(c);
}

TEST_F(StringStore, FixedStringsInTheDataSegmentGetRecords) {
  uint8 *data = dblock + 40000;
  std::memcpy(data, "XYZ", 3);
  vxs *f = vxs_new_fixed(data, 3, 0);
  ASSERT_NE(f->cmem_descriptor, nullptr);
  EXPECT_EQ(record_word(f, 0), 3);
  EXPECT_EQ(record_word(f, 1), 40000);
  uint8 outside[4];
  vxs *g = vxs_new_fixed(outside, 4, 0);
  EXPECT_EQ(g->cmem_descriptor, nullptr);
  vxs_free(f);
  vxs_free(g);
}

TEST_F(StringStore, SecondDescriptorBlockKeepsTheFirstValid) {
  std::vector<vxs *> all;
  for (int i = 0; i < 65537; i++) all.push_back(vxs_new_txt_len("0123456789", i % 10));
  for (int i = 0; i < 65537; i += 997) EXPECT_EQ(all[i]->len, static_cast<uint32>(i % 10));
  EXPECT_EQ(all.back()->len, 65536u % 10);
  EXPECT_EQ(all.back()->readonly, 1);
  vxs_cleanup(base, 0);
  EXPECT_EQ(vxs_tmp_list_nexti, base);
}

TEST_F(StringStore, HeapCompactsAndGrowsKeepingContents) {
  std::vector<vxs *> keep;
  for (int i = 0; i < 3000; i++) {
    vxs *s = make(std::string(500, static_cast<char>('a' + i % 26)) + std::to_string(i), 0);
    if (i % 3) vxs_free(s);  // leaves gaps for compaction
    else keep.push_back(s);
  }
  for (size_t k = 0; k < keep.size(); k++) {
    int i = static_cast<int>(k * 3);
    EXPECT_EQ(text(keep[k]), std::string(500, static_cast<char>('a' + i % 26)) + std::to_string(i));
  }
  for (vxs *s : keep) vxs_free(s);
}

TEST_F(StringStore, HeapListsCompactWhenFull) {
  std::vector<vxs *> live;
  for (int i = 0; i < 70000; i++) {
    vxs *s = vxs_new(1, 0);
    s->chr[0] = static_cast<uint8>(i);
    if (i % 2) live.push_back(s);
    else vxs_free(s);
  }
  for (vxs *s : live) EXPECT_EQ(vxs_main_list.entry[s->heap_slot], s);
  for (size_t k = 0; k < live.size(); k += 1000) EXPECT_EQ(live[k]->chr[0], static_cast<uint8>(2 * k + 1));
  for (vxs *s : live) vxs_free(s);
}

// Table-exhaustion errors show their box (text on standard error) and end the
// process with code 1; each runs in a child process.
TEST(StringStoreFatal, RecordBelowTheStringAreaEndsTheProcess) {
  EXPECT_EXIT(
      {
        cmem_sp = vxs_cmem_sp + 2;
        vxs_new_cmem(0, 0);
      },
      ::testing::ExitedWithCode(1), "Critical Error #14\nOut of memory");
}

TEST(StringStoreFatal, FixedRecordBelowTheStringAreaEndsTheProcess) {
  EXPECT_EXIT(
      {
        cmem_sp = vxs_cmem_sp + 2;
        vxs_new_fixed(dblock + 60000, 4, 0);
      },
      ::testing::ExitedWithCode(1), "Critical Error #15\nOut of memory");
}

#if !defined(__SANITIZE_ADDRESS__)
// A long SPACE$, STRING$ or sum that the heap cannot grow for is error 14, which
// the program may trap, and the store goes on: the result is empty, the sum keeps
// its left side (an assignment of it keeps its target), and shorter strings are
// still made.
TEST_F(StringStore, ResultsTheHeapCannotGrowForAreOutOfStringSpace) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!address_space_cap(256 << 20)) _exit(3);
    int failures = 0;
    vxs *t = func_space(1500000000);
    failures += new_error != 14 || t->len != 0;
    new_error = 0;
    t = func_string(1500000000, 65);
    failures += new_error != 14 || t->len != 0;
    new_error = 0;
    // Variables, which the sum cannot join in place.
    vxs *a = vxs_new(0, 0), *b = vxs_new(0, 0);
    vxs_set(a, func_space(70000000));
    vxs_set(b, func_space(70000000));
    failures += new_error != 0 || a->len != 70000000;
    failures += vxs_add(a, b) != a || new_error != 14 || a->len != 70000000;
    new_error = 0;
    // c$ = a$ + b$ of them leaves c$ as it was.
    vxs *c = vxs_new(0, 0);
    vxs_set(c, func_string(3, 79));
    vxs_set(c, vxs_add(a, b));
    failures += new_error != 14 || text(c) != "OOO";
    new_error = 0;
    vxs_free(c);
    vxs_free(a);
    vxs_free(b);
    // A variable with another after it, which it cannot grow into.
    vxs *v = vxs_new(0, 0), *w = vxs_new(0, 0);
    vxs_set(v, func_space(90000000));
    vxs_set(w, func_string(10, 66));
    vxs_append_other(v, func_space(90000000));
    failures += new_error != 14 || v->len != 90000000 || text(w) != "BBBBBBBBBB";
    new_error = 0;
    failures += text(vxs_add(func_string(3, 66), func_string(2, 67))) != "BBBCC" || new_error != 0;
    _exit(failures);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

TEST(StringStoreFatal, FullConventionalAreaEndsTheProcess) {
  EXPECT_EXIT(vxs_new_cmem(70000, 1), ::testing::ExitedWithCode(1), "Critical Error #13\nOut of memory");
}

}  // namespace
