// Shared helpers of the string and number tests: a fixture that frees the test's
// temporaries and variables, and makers of variables, temporaries and constants.
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "runtime/base/base.h"

inline std::string text(vxs *s) { return std::string(reinterpret_cast<char *>(s->chr), s->len); }

// A main-heap string holding t: a variable (tmp 0) or a reusable temporary (tmp 1).
inline vxs *make(const std::string &t, int32 tmp) {
  vxs *s = vxs_new(static_cast<uint32>(t.size()), tmp);
  std::memcpy(s->chr, t.data(), t.size());
  return s;
}
inline vxs *var(const std::string &t) { return make(t, 0); }
inline vxs *tmp(const std::string &t) { return make(t, 1); }
inline vxs *lit(const char *t) { return vxs_new_txt(t); }  // a constant

struct StringFixture : ::testing::Test {
  uint32 base = 0;
  std::vector<vxs *> vars;
  void SetUp() override {
    strings_init();
    new_error = 0;
    base = vxs_tmp_list_nexti;
  }
  // A variable that the fixture frees at the end of the test.
  vxs *v(const std::string &t) {
    vars.push_back(var(t));
    return vars.back();
  }
  void TearDown() override {
    vxs_cleanup(base, 0);
    for (vxs *s : vars) vxs_free(s);
    new_error = 0;
  }
};
