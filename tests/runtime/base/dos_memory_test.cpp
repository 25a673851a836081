// Emulated DOS memory: DEF SEG/PEEK/POKE, conventional blocks, static memory, bounds.
#include <gtest/gtest.h>
#include <cstring>
#include "runtime/base/base.h"

namespace {

struct DosMemory : ::testing::Test {
  void SetUp() override {
    strings_init();
    new_error = 0;
    sub_defseg(0, 0);
  }
  void TearDown() override {
    new_error = 0;
    sub_defseg(0, 0);
  }
};

TEST_F(DosMemory, LayoutAfterStart) {
  EXPECT_EQ(dblock, cmem + 0x500);
  EXPECT_EQ(nothingvalue, dblock + 65528);
  EXPECT_LE(cmem_sp, 65528);
  EXPECT_EQ(cmem_static_pointer, cmem + 0x10500);
  for (int i = 0; i < 8; i++) EXPECT_EQ(nothingvalue[i], 0);
}

TEST_F(DosMemory, PeekPokeAndDefSeg) {
  EXPECT_EQ(func_peek(-1), 0);  // last byte of nothingvalue
  EXPECT_EQ(new_error, 0);

  sub_defseg(-1, 1);  // segment FFFFh
  cmem[0x100000] = 0x5A;
  EXPECT_EQ(func_peek(16), 0x5A);
  cmem[0x100000] = 0;

  sub_defseg(0, 0);
  EXPECT_EQ(defseg_pointer, dblock);
  EXPECT_EQ(func_peek(65536), 0);
  EXPECT_EQ(new_error, 6);
  new_error = 0;

  sub_poke(300, 0x1234);  // low 8 bits only
  EXPECT_EQ(dblock[300], 0x34);
  sub_poke(300, 0);

  sub_defseg(65536, 1);
  EXPECT_EQ(new_error, 6);
  new_error = 0;

  new_error = 5;  // POKE and DEF SEG do nothing while an error waits
  sub_poke(300, 9);
  sub_defseg(0xB800, 1);
  EXPECT_EQ(dblock[300], 0);
  EXPECT_EQ(defseg_pointer, dblock);
}

TEST_F(DosMemory, PokeEmptiesKeyboardRing) {
  sub_defseg(0, 1);
  sub_poke(0x41A, 30);
  sub_poke(0x41C, 30);
  EXPECT_EQ(func_peek(0x41A), func_peek(0x41C));
  EXPECT_EQ(cmem[0x41A], 30);
}

TEST_F(DosMemory, DynamicBlocksFirstFitFromTheTop) {
  // Start from an empty chain; blocks that other tests hold come back afterwards.
  cmem_block_record *held = cmem_block_list;
  uint8 *held_base = cmem_dynamic_base;
  cmem_block_list = nullptr;
  uint8 *a = cmem_dynamic_malloc(1);  // takes 16
  uint8 *b = cmem_dynamic_malloc(100);
  uint8 *c = cmem_dynamic_malloc(32);
  EXPECT_EQ(a, cmem + 0xA0000 - 16);
  EXPECT_EQ(b, a - 112);  // 100 rounds up to 112
  EXPECT_EQ(c, b - 32);
  EXPECT_EQ(cmem_dynamic_base, c);

  cmem_dynamic_free(b);  // the middle block's place is reused by a smaller one
  uint8 *d = cmem_dynamic_malloc(64);
  EXPECT_EQ(d, a - 64);
  EXPECT_EQ(cmem_dynamic_base, c);
  uint8 *e = cmem_dynamic_malloc(48);  // the rest of the gap
  EXPECT_EQ(e, d - 48);
  for (uint8 *p : {a, c, d, e}) cmem_dynamic_free(p);
  EXPECT_EQ(cmem_block_list, nullptr);
  cmem_block_list = held;
  cmem_dynamic_base = held_base;
}

TEST_F(DosMemory, ZeroSizeBlockIsEmptyAndNotVideoMemory) {
  uint8 *z = cmem_dynamic_malloc(0);
  EXPECT_NE(z, cmem + 0xA0000);
  EXPECT_EQ(z, nothingvalue);
  int32 count = cmem_block_count, free_count = cmem_free_count;
  cmem_dynamic_free(z);
  cmem_dynamic_free(cmem + 0xA0000);
  cmem_dynamic_free(nullptr);
  EXPECT_EQ(cmem_block_count, count);
  EXPECT_EQ(cmem_free_count, free_count);
}

TEST_F(DosMemory, StaticMemoryGrowsAndRestores) {
  uint8 *saved = mem_static_pointer;
  uint8 *p = mem_static_malloc(100);
  EXPECT_EQ(reinterpret_cast<uptrszint>(p) % 16, 0u);
  EXPECT_GE(p, saved);
  EXPECT_LT(p, saved + 16);
  EXPECT_EQ(mem_static_pointer, p + 112);  // sizes round up to 16 bytes
  EXPECT_EQ(reinterpret_cast<uptrszint>(mem_static_malloc(3)) % 16, 0u);
  EXPECT_EQ(reinterpret_cast<uptrszint>(mem_static_pointer) % 16, 0u);
  // Generated code takes 12-byte byte_element records from the block itself; the
  // next variable still starts aligned, so a long double (FLOAT) may live there.
  uint8 *before = mem_static_pointer;
  mem_static_pointer += 12;
  uint8 *q = mem_static_malloc(sizeof(long double));
  EXPECT_EQ(q, before + 16);
  *reinterpret_cast<long double *>(q) = 1.5L;
  EXPECT_EQ(*reinterpret_cast<long double *>(q), 1.5L);
  EXPECT_EQ(mem_static_restore(saved), saved);

  uint8 *old_block = mem_static;
  ptrszint old_size = mem_static_size;
  uint8 *big = mem_static_malloc(static_cast<uint32>(old_size));  // cannot fit
  EXPECT_NE(mem_static, old_block);
  EXPECT_EQ(big, mem_static);
  EXPECT_EQ(mem_static_size, old_size + 2 * old_size);
  std::memset(big, 1, old_size);
  EXPECT_EQ(mem_static_restore(saved), mem_static);  // saved lies in the older block
}

TEST_F(DosMemory, ArrayCheckAndBounds) {
  EXPECT_EQ(array_check(3, 4), 3);
  EXPECT_EQ(new_error, 0);
  EXPECT_EQ(array_check(static_cast<uptrszint>(static_cast<ptrszint>(-1)), 4), 0);
  EXPECT_EQ(new_error, 9);
  new_error = 0;
  EXPECT_EQ(array_check(4, 4), 0);
  EXPECT_EQ(new_error, 9);
  new_error = 0;

  // DIM a(1 TO 3, -2 TO 5): the last dimension is group 0.
  ptrszint d[12] = {0, 0, 1, 0, -2, 8, 1, 0, 1, 3, 8, 0};
  EXPECT_EQ(func_lbound(d, 1, 2), 1);
  EXPECT_EQ(func_ubound(d, 1, 2), 3);
  EXPECT_EQ(func_lbound(d, 2, 2), -2);
  EXPECT_EQ(func_ubound(d, 2, 2), 5);
  EXPECT_EQ(new_error, 0);
  EXPECT_EQ(func_ubound(d, 3, 2), 0);
  EXPECT_EQ(new_error, 9);
  new_error = 0;
  ptrszint released[8] = {0, 0, 0, 0, 2147483647, 0, 0, 0};  // after CLEAR
  EXPECT_EQ(func_lbound(released, 1, 1), 0);
  EXPECT_EQ(new_error, 9);
}

TEST_F(DosMemory, GosubStackDoubles) {
  int32 cap = return_points;
  return_point[cap - 1] = 77;
  more_return_points();
  EXPECT_EQ(return_points, cap * 2);
  EXPECT_EQ(return_point[cap - 1], 77);
  return_point[2 * cap - 1] = 1;
}

TEST_F(DosMemory, VarptrAndVarsegOfAddresses) {
  EXPECT_EQ(varptr_dblock_check(dblock + 1234), 1234);
  EXPECT_EQ(varseg_dblock_check(dblock + 1234), 80);
  EXPECT_EQ(varseg_dblock_check(cmem + 0xB8000), 0xB800);
  EXPECT_EQ(varptr_dblock_check(cmem + 0xB8003), 3);
}

// The stack grows to its bound of 64 MB and no further: the GOSUB that would
// take it past ends the program with "Out of stack space".
TEST(DosMemoryFatal, GosubStackEndsAtItsBound) {
  EXPECT_EXIT(
      {
        while (return_points < return_points_limit) more_return_points();
        EXPECT_EQ(return_points, 1 << 24);
        more_return_points();
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), "Critical Error\nOut of stack space");
}

TEST(DosMemoryFatal, OversizedConventionalBlockEndsTheProcess) {
  EXPECT_EXIT(cmem_dynamic_malloc(65537), ::testing::ExitedWithCode(1), "Critical Error #5\nOut of memory");
}

TEST(DosMemoryFatal, NoRoomForAConventionalBlockEndsTheProcess) {
  EXPECT_EXIT(
      {
        cmem_static_pointer = cmem + 0xA0000 - 32;  // below every block
        cmem_dynamic_malloc(64);
      },
      ::testing::ExitedWithCode(1), "Critical Error #6\nOut of memory");
}

}  // namespace
