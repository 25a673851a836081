// A test fixture whose every test runs with a fresh installation copy of its own.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include "tests/support/scratch_folder.h"

class InstallTest : public ::testing::Test {
 protected:
  InstallTest(const char *name, bool withruntime) : name_(name), withruntime_(withruntime) {}
  void SetUp() override {
    install = make_test_install(name_, withruntime_);
    ASSERT_FALSE(install.empty());
  }
  void TearDown() override {
    if (!remove_folder(install)) ADD_FAILURE() << "cleanup";
  }
  std::string install;  // the installation folder

 private:
  const char *name_;
  bool withruntime_;
};
