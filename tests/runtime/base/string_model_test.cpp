// A long random run of string statements against a model of plain byte strings:
// every variable must hold its model's value after every statement, through heap
// growth, compaction, take-over, growth in place, shared appends, appends through
// the append window, and relocation; the main heap's strings never overlap.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "string_fixture.h"

namespace {

TEST(StringModel, RandomStatementsKeepEveryValue) {
  strings_init();
  new_error = 0;
  std::mt19937 rng(12345);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const int count = 12;
  std::vector<vxs *> vars(count);
  std::vector<std::string> model(count);
  for (int i = 0; i < count; i++) vars[i] = i % 4 == 3 ? vxs_new_cmem(0, 0) : vxs_new(0, 0);
  std::vector<std::string> pool;  // literal texts that outlive their descriptors
  for (int i = 0; i < 64; i++)
    pool.push_back(std::string(static_cast<size_t>(pick(3) ? pick(20) : pick(3000)), static_cast<char>('a' + i % 26)));
  auto literal = [&](std::string &out) {
    const std::string &t = pool[static_cast<size_t>(pick(static_cast<int>(pool.size())))];
    out = t;
    return vxs_new_txt_len(t.data(), static_cast<uint32>(t.size()));
  };
  uint32 base = vxs_tmp_list_nexti;
  for (int step = 0; step < 80000; step++) {
    for (int i = 0; i < count; i++)  // keep the conventional area from filling up
      if (model[i].size() > 6000) vxs_set(vars[i], nothingstring), model[i].clear();
    int a = pick(count), b = pick(count);
    std::string lit;
    switch (pick(14)) {
      case 0:  // a$ = "literal"
        vxs_set(vars[a], literal(lit));
        model[a] = lit;
        break;
      case 1:  // a$ = b$
        vxs_set(vars[a], vars[b]);
        model[a] = model[b];
        break;
      case 2:  // a$ = a$ + "literal"
      case 3:
        vxs_set(vars[a], vxs_add(vars[a], literal(lit)));
        model[a] += lit;
        break;
      case 4: {  // a$ = b$ + STR$(n) + b$
        int n = pick(1000);
        vxs_set(vars[a], vxs_add(vxs_add(vars[b], vxs_str(int32(n))), vars[b]));
        model[a] = model[b] + " " + std::to_string(n) + model[b];
        break;
      }
      case 5: {  // MID$(a$, p) = b$ + "x"
        int p = pick(10);
        std::string src = model[b] + "x";
        sub_mid(vars[a], p, 0, vxs_add(vars[b], vxs_new_txt("x")), 0);
        int64 start = p, length = static_cast<int64>(src.size()), skip = 0;
        if (start < 1) length -= 1 - start, skip = 1 - start, start = 1;
        if (length > 0 && start <= static_cast<int64>(model[a].size()) && skip < static_cast<int64>(src.size())) {
          length = std::min<int64>(length, static_cast<int64>(model[a].size()) - start + 1);
          length = std::min<int64>(length, static_cast<int64>(src.size()) - skip);
          model[a].replace(static_cast<size_t>(start - 1), static_cast<size_t>(length), src, static_cast<size_t>(skip),
                           static_cast<size_t>(length));
        }
        break;
      }
      case 6: {  // a$ = UCASE$(LEFT$(b$ + "q", n))
        int n = pick(40);
        std::string m = (model[b] + "q").substr(0, static_cast<size_t>(n));
        for (char &c : m)
          if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        vxs_set(vars[a], vxs_ucase(vxs_left(vxs_add(vars[b], vxs_new_txt("q")), n)));
        model[a] = m;
        break;
      }
      case 7: {  // b$ = a$ + "literal" (a keeps its value)
        vxs_set(vars[b], vxs_add(vars[a], literal(lit)));
        model[b] = model[a] + lit;
        break;
      }
      case 8: {  // a string goes out of scope and comes back empty
        vxs_free(vars[a]);
        vars[a] = a % 4 == 3 ? vxs_new_cmem(0, 0) : vxs_new(0, 0);
        model[a].clear();
        break;
      }
      case 9: {  // a$ = MID$(b$ + a$, 3)
        std::string m = model[b] + model[a];
        m = m.size() >= 3 ? m.substr(2) : "";
        vxs_set(vars[a], func_mid(vxs_add(vars[b], vars[a]), 3, 0, 0));
        model[a] = m;
        break;
      }
      case 10:  // a run of a$ = a$ + CHR$(n)
      case 11:
        for (int n = pick(3) ? pick(8) : pick(400); n > 0; n--) {
          int code = 'A' + pick(26);
          vxs_append_chr(vars[a], code);
          model[a] += static_cast<char>(code);
        }
        break;
      case 12:  // a$ = a$ + b$, in place where it can be
        vxs_append(vars[a], vars[b]);
        model[a] += model[b];
        break;
      case 13:  // SWAP a$, b$
        swap_string(vars[a], vars[b]);
        std::swap(model[a], model[b]);
        break;
    }
    vxs_cleanup(base, 0);
    for (int i = 0; i < count; i++) {
      ASSERT_EQ(text(vars[i]), model[i]) << "step " << step << " variable " << i;
      if (vars[i]->cmem_descriptor) {
        uint16 len = vars[i]->cmem_descriptor[0] | vars[i]->cmem_descriptor[1] << 8;
        uint16 off = vars[i]->cmem_descriptor[2] | vars[i]->cmem_descriptor[3] << 8;
        ASSERT_EQ(len, static_cast<uint16>(vars[i]->len)) << "step " << step;
        ASSERT_EQ(dblock + off, vars[i]->chr) << "step " << step;
      }
    }
    ASSERT_EQ(vxs_tmp_list_nexti, base);
    ASSERT_EQ(vxs_shared_tmp, nullptr);
    const uint8 *end = vxs_main_heap.base;  // in list order, apart, below the top
    for (uint32 i = 0; i < vxs_main_list.next; i++) {
      vxs *e = vxs_main_list.entry[i];
      if (e == VXS_RELEASED) continue;
      ASSERT_GE(e->chr, end) << "step " << step << " entry " << i;
      end = e->chr + e->len;
    }
    ASSERT_LE(end, vxs_main_heap.base + vxs_main_heap.top) << "step " << step;
    if (vxs_append_owner) {
      ASSERT_LE(vxs_append_end, vxs_main_heap.base + vxs_main_heap.top) << "step " << step;
    }
  }
  for (vxs *s : vars) vxs_free(s);
}

}  // namespace
