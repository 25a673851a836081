// Shared set-up of the file tests: a fresh temporary folder as the working folder,
// a clean error state, and every file closed afterwards.
#pragma once
#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include "runtime/runtime.h"
#include "tests/support/file_text.h"
#include "tests/support/scratch_folder.h"

class IoTest : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  std::string dir;
  void SetUp() override {
    ASSERT_TRUE(scratch.enter("io"));
    dir = scratch.path();
    strings_init();
    new_error = 0;
  }
  void TearDown() override {
    new_error = 0;
    sub_close(0, 0);
    new_error = 0;
    if (!scratch.leave()) ADD_FAILURE() << "cleanup";
  }
  // OPEN name FOR mode [ACCESS a] [LOCK l] AS #n [LEN = len]; returns the error raised.
  int32 open(const std::string &name, int32 mode, int32 n, int32 access = 0, int32 lock = 0, int64 len = 0,
             int32 passed = 0) {
    new_error = 0;
    file_open_bytes((const uint8 *)name.data(), (int64)name.size(), mode, access, lock, n, len, passed);
    return take_error();
  }
  static int32 take_error() {
    int32 e = new_error;
    new_error = 0;
    return e;
  }
  static void write_file(const std::string &name, const std::string &bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static file_record &record(int32 n) { return *file_record_of(n); }
  // A BASIC string variable holding the text.
  static vxs *variable(const std::string &text) {
    vxs *v = vxs_new(0, 0);
    vxs_set(v, vxs_new_txt_len(text.data(), (uint32)text.size()));
    return v;
  }
  static std::string text(vxs *s) { return std::string((const char *)s->chr, s->len); }
  static vxs *temp(const std::string &text) { return vxs_new_txt_len(text.data(), (uint32)text.size()); }
};
