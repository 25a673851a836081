// The x86 interpreter and its interrupt services: routines of a few bytes run by
// CALL ABSOLUTE, the stack it builds, INT 33h, CALL INTERRUPT's records, and the
// box and exit code of instructions it does not know.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "runtime/base/base.h"
#include "runtime/input/input.h"
#include "runtime/machine/machine.h"
#include "runtime/io/get_put.h"
#include "runtime/screen/screen.h"
#include "tests/runtime/lifecycle/built_program.h"

namespace {

struct X86 : ::testing::Test {
  static void SetUpTestSuite() { screen_init(); }
  void SetUp() override {
    strings_init();
    x86_init();
    new_error = 0;
    sub_defseg(0x2000, 1);  // the routines run at 2000:0000
  }
  void TearDown() override {
    new_error = 0;
    sub_defseg(0, 0);
  }
  static void run(const std::vector<uint8> &code, const std::vector<uint16> &args = {}) {
    std::memcpy(defseg_pointer, code.data(), code.size());
    for (size_t i = 0; i < args.size(); i++) call_absolute_offsets[i] = args[i];
    call_absolute((int32)args.size(), 0);
  }
  static uint16 word_at(const uint8 *p) { return (uint16)(p[0] | p[1] << 8); }
};

TEST_F(X86, RoutinesOfAFewBytes) {
  struct {
    const char *what;
    std::vector<uint8> code;
    std::vector<uint16> args;
    uint32 eax;
    uint16 stored;  // the word at dblock + 256 afterwards
  } cases[] = {
      {"far return alone", {0xCB}, {}, 0, 0},
      {"MOV AX,1234h; MOV [100h],AX", {0xB8, 0x34, 0x12, 0xA3, 0x00, 0x01, 0xCB}, {}, 0x1234, 0x1234},
      {"32-bit immediate", {0x66, 0xB8, 0x78, 0x56, 0x34, 0x12, 0xCB}, {}, 0x12345678, 0},
      {"MOV BP,SP; MOV AX,[BP+6] is the first of two arguments",
       {0x8B, 0xEC, 0x8B, 0x46, 0x06, 0xCB},
       {0x1111, 0x2222},
       0x1111,
       0},
      {"the same through ES", {0x8B, 0xEC, 0x26, 0x8B, 0x46, 0x06, 0xCB}, {0x3333, 0x4444}, 0xBEEF, 0},
      {"far return with an immediate", {0xB0, 0x07, 0xB4, 0x09, 0xCA, 0x02, 0x00}, {}, 0x0907, 0},
      {"PUSH [100h] then POP AX",
       {0xB8, 0x34, 0x12, 0xA3, 0x00, 0x01, 0xB8, 0x00, 0x00, 0xFF, 0x36, 0x00, 0x01, 0x58, 0xCB},
       {},
       0x1234,
       0x1234},
      {"PUSH imm8 is sign-extended", {0x6A, 0xFE, 0x58, 0xCB}, {}, 0xFFFE, 0},
      {"MOV EBX,100h; MOV AX,[EBX] (32-bit address)",
       {0xC7, 0x06, 0x00, 0x01, 0x21, 0x43, 0x66, 0xBB, 0x00, 0x01, 0x00, 0x00, 0x67, 0x8B, 0x03, 0xCB},
       {},
       0x4321,
       0x4321},
      {"SIB: disp32 + ESP, low 16 bits",
       {0xC7, 0x06, 0xFC, 0x00, 0x55, 0x66, 0x67, 0x8B, 0x04, 0x25, 0x00, 0x01, 0x00, 0x00, 0xCB},
       {},
       0x6655,
       0},
      {"MOV ES,AX; MOV [ES:100h] reaches the other segment",
       {0xB8, 0x00, 0x30, 0x8E, 0xC0, 0xB0, 0x5A, 0x26, 0xA2, 0x00, 0x01, 0x8C, 0xC0, 0xCB},
       {},
       0x3000,
       0},
  };
  for (auto &c : cases) {
    SetUp();
    std::memset(dblock + 256, 0, 2);
    cmem[0x30100] = 0;
    cmem[0xFFFE] = 0xEF;  // ES:BP+6 with ES 0 and BP FFF8h
    cmem[0xFFFF] = 0xBE;
    run(c.code, c.args);
    EXPECT_EQ(x86_registers.eax, c.eax) << c.what;
    EXPECT_EQ(word_at(dblock + 256), c.stored) << c.what;
  }
  EXPECT_EQ(cmem[0x30100], 0x5A);
  cmem[0xFFFE] = cmem[0xFFFF] = 0;
}

TEST_F(X86, StackWithOneArgument) {
  // MOV BP,SP; MOV AX,[BP+4]; MOV BX,[BP+0]; MOV CX,[BP+2]
  run({0x8B, 0xEC, 0x8B, 0x46, 0x04, 0x8B, 0x5E, 0x00, 0x8B, 0x4E, 0x02, 0xCB}, {0x0123});
  EXPECT_EQ(x86_registers.esp, 0xFFFAu);
  EXPECT_EQ(x86_registers.eax, 0x0123u);
  EXPECT_EQ(x86_registers.ebx, 0xFFFFu);  // the far return address FFFF:FFFF
  EXPECT_EQ(x86_registers.ecx, 0xFFFFu);
  EXPECT_EQ(x86_registers.ss, 0xFFFF);
  EXPECT_EQ(x86_registers.ds, 0x0050);
  EXPECT_EQ(x86_registers.cs, 0x2000);
  // Registers are cleared by every CALL ABSOLUTE.
  run({0xCB});
  EXPECT_EQ(x86_registers.eax, 0u);
  EXPECT_EQ(x86_registers.esp, 0xFFFCu);
}

TEST_F(X86, Int33Functions) {
  mouse_last_written = 0;
  mouse_read_index = 0;
  mouse_message_write(40, 24, 1 | 4, 0, 0);  // both buttons, at pixel 40,24
  vxg_screen(13, 0, 0, 0, 0, 1);
  struct {
    uint16 ax;
    uint16 ax_after, bx_after, cx_after, dx_after;
  } cases[] = {
      {0, 0xFFFF, 2, 0x7777, 0x7777},
      {5, 5, 0x7777, 0x7777, 0x7777},
      {3, 3, 3, 80, 24},  // SCREEN 13 doubles the column
      {0x1234, 0x1234, 0x7777, 0x7777, 0x7777},
  };
  for (auto &c : cases) {
    x86_registers.eax = 0xABCD0000u | c.ax;
    x86_registers.ebx = x86_registers.ecx = x86_registers.edx = 0x7777;
    int33_mouse(0x33);
    EXPECT_EQ(x86_registers.eax, 0xABCD0000u | c.ax_after) << c.ax;  // the upper half stays
    EXPECT_EQ(x86_registers.ebx, c.bx_after) << c.ax;
    EXPECT_EQ(x86_registers.ecx, c.cx_after) << c.ax;
    EXPECT_EQ(x86_registers.edx, c.dx_after) << c.ax;
  }
  EXPECT_EQ(mouse_read_index, 0u);  // function 3 consumed no message
  x86_registers.eax = 0;
  int33_mouse(0x21);  // no other interrupt is served
  EXPECT_EQ(x86_registers.eax, 0u);

  // On a text page the position is in eighths of a cell, kept inside the page.
  vxg_screen(0, 0, 0, 0, 0, 1);
  mouse_message_write(80 * 8 + 50, 8 * 16 + 3, 0, 0, 0);
  x86_registers.eax = 3;
  int33_mouse(0x33);
  EXPECT_EQ(x86_registers.ecx, display_image->image_width * 8u - 1);
  EXPECT_EQ(x86_registers.edx, 8u * 8 + 1);

  for (uint16 f : {1, 2}) {
    mouse_cursor_by_program = 0;
    x86_registers.eax = f;
    int33_mouse(0x33);
    EXPECT_EQ(mouse_cursor_by_program, 1) << f;
  }
  mouse_last_written = 0;
  mouse_read_index = 0;
}

TEST_F(X86, InterruptRecords) {
  mouse_last_written = 0;
  mouse_read_index = 0;
  mouse_message_write(7, 9, 4, 0, 0);
  vxg_screen(12, 0, 0, 0, 0, 1);
  uint16 regs[10] = {3, 0, 0, 0, 0, 0, 0, 0xF1F1, 0, 0};
  byte_element_struct r;
  byte_element((uint64)(uptrszint)regs, 16, &r);
  call_interrupt(0x33, &r, &r);  // one variable as both records
  EXPECT_EQ(regs[1], 2);
  EXPECT_EQ(regs[2], 7);
  EXPECT_EQ(regs[3], 9);
  EXPECT_EQ(regs[7], 0xF1F1);  // FLAGS untouched

  uint16 in[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0x1111, 0x2222}, out[10] = {};
  byte_element_struct ri, ro;
  byte_element((uint64)(uptrszint)in, 20, &ri);
  byte_element((uint64)(uptrszint)out, 20, &ro);
  call_interruptx(0x33, &ri, &ro);
  EXPECT_EQ(out[0], 0xFFFF);
  EXPECT_EQ(out[1], 2);
  EXPECT_EQ(out[8], 0x1111);
  EXPECT_EQ(out[9], 0x2222);

  // Records too short: error 5, nothing written.
  out[0] = 0;
  byte_element((uint64)(uptrszint)out, 19, &ro);
  call_interruptx(0x33, &ri, &ro);
  EXPECT_EQ(new_error, 5);
  EXPECT_EQ(out[0], 0);
  new_error = 0;
  byte_element((uint64)(uptrszint)in, 15, &ri);
  byte_element((uint64)(uptrszint)out, 16, &ro);
  call_interrupt(0x33, &ri, &ro);
  EXPECT_EQ(new_error, 5);
  mouse_last_written = 0;
  mouse_read_index = 0;
}

TEST(X86Process, UnknownInstructionsShowTheBoxAndExitWith86) {
  struct {
    const char *code, *digits;
  } cases[] = {
      {"90 CB", "90"},           // NOP is not in the subset
      {"00 CB", "00"},           // a zero byte where an instruction begins
      {"B0 01 00 CB", "00"},     // also after another instruction
      {"FF 06 00 01 CB", "FF"},  // FF with a reg field other than 6
      {"8E F0 CB", "8E"},        // segment register 6
      {"8C F8 CB", "8C"},        // segment register 7
      {"0F 05 CB", "05"},        // a 0Fh instruction reports its second byte
  };
  for (auto &c : cases) {
    program_run run = core_run("x86", {c.code});
    EXPECT_EQ(run.code, 86) << c.code;
    EXPECT_NE(run.err.find(std::string("X86 Error\nUnknown Opcode (") + c.digits + ")\n"), std::string::npos)
        << c.code << ": " << run.err;
    EXPECT_EQ(run.out, "") << c.code;
  }
  // Code that runs on to the end of the emulated memory stops the same way (the
  // last three bytes lie above the stack).
  program_run end = core_run("x86end", {"B0 01 B0"});
  EXPECT_EQ(end.code, 86);
  EXPECT_NE(end.err.find("Unknown Opcode (00)"), std::string::npos) << end.err;
  program_run ok = core_run("x86end", {"B0 01 CB"});
  EXPECT_EQ(ok.out, "returned\n");
  EXPECT_EQ(ok.code, 0);
}

}  // namespace
