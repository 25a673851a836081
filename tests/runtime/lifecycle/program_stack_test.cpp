// The program thread's stack holds deep recursion of the program's routines: 10,000
// levels whose frames take 4 KB each need 40 MB, five times a usual default.
#include <gtest/gtest.h>
#include "tests/support/subprocess.h"

static const char deep_program_source[] = R"CPP(
#include "runtime/runtime.h"
#include <cstdio>
#include <cstring>

static int32 descend(int32 n) {
  volatile char frame[4096];
  std::memset((char *)frame, n & 255, sizeof frame);
  if (n == 0) return 0;
  return descend(n - 1) + 1 + (frame[n % sizeof frame] != (char)(n & 255));
}

void *VXMAIN(void *) {
  std::printf("depth %d\n", (int)descend(10000));
  std::fflush(stdout);
  close_program = 1;
  end();
}
)CPP";

TEST(ProgramStack, RecursionTenThousandLevelsDeep) {
  std::string log;
  std::string exe = program_build("deep_recursion_program", deep_program_source, &log);
  ASSERT_FALSE(exe.empty()) << log;
  program_run run = program_start(exe, {});
  EXPECT_EQ(run.out, "depth 10000\n") << run.err;
  EXPECT_EQ(run.code, 0);
}
