// The table of generated fragments: numbered names, and no two fragments that are
// open together on one file number.
#include <gtest/gtest.h>
#include <map>
#include "compiler/source/source.h"

namespace {

TEST(Fragments, NumberedNames) {
  struct {
    Fragment f;
    int32 n;
    const char *name;
  } rows[] = {
      {Fragment::Data, 3, "data3.txt"},   {Fragment::Free, 12, "free12.txt"},         {Fragment::Return, 0, "ret0.txt"},
      {Fragment::Chain, 7, "chain7.txt"}, {Fragment::InputChain, 7, "inpchain7.txt"},
  };
  for (const auto &r : rows) EXPECT_EQ(fragmentname(r.f, r.n), r.name);
  EXPECT_EQ(fragmentname(Fragment::Return), fragmentname(Fragment::Return, 0));
}

// Only the statement file is shared: Clear is written on Main's number after main.txt
// is closed. Any other pair would write one fragment's lines into another.
TEST(Fragments, OneNumberEach) {
  std::map<int32, std::string> owner;
  for (int32 i = 0; i <= (int32)Fragment::Trace; i++) {
    Fragment f = (Fragment)i;
    if (f == Fragment::Clear) {
      EXPECT_EQ(fragmentfileno(f), fragmentfileno(Fragment::Main));
      continue;
    }
    const FragmentFile &file = fragmentfile(f);
    EXPECT_TRUE(owner.emplace(file.fileno, file.name).second)
        << file.name << " shares file number " << file.fileno << " with " << owner[file.fileno];
    for (int32 fixed : {SOURCEFILENO, SHELLCOPYFILENO, INSTANCELOCKFILENO, SCRATCHFILENO})
      EXPECT_NE(file.fileno, fixed) << file.name;
  }
}

}  // namespace
