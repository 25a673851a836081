// The x86 interpreter: a subset of real-mode instructions (moves, pushes and pops,
// far return, INT) run against cmem and the emulated register file, and CALL
// ABSOLUTE, which pushes the arguments' offsets and runs a routine.
#include "runtime/machine/x86.h"
#include <cstring>
#include <vector>
#include "runtime/base/dos_memory.h"
#include "runtime/base/errors.h"
#include "runtime/base/string_store.h"
#include "runtime/io/get_put.h"
#include "runtime/platform/platform.h"

// x86_run turns CS:IP into an index into cmem, then for each instruction resets the bases and
// sizes, lets the prefixes change them and carries out the opcode, fetching operands as it goes.
// Registers are reached through pointer tables into x86_registers, so the tables must be filled
// before anything runs. call_absolute builds the stack and starts the run, and afterwards copies
// held arguments back to their homes. The interpreter state is shared by all the helpers, so it
// describes one run at a time.
x86_register_file x86_registers;
uint8 *x86_reg8[8];
uint16 *x86_reg16[8];
uint32 *x86_reg32[8];
uint16 *x86_segment[8];
uint16 call_absolute_offsets[call_absolute_capacity];

namespace {

// Positions 16 and 17, the two blanks between the brackets, receive the opcode's hex digits.
char unknown_opcode_text[20] = "Unknown Opcode (  )";

// Interpreter state: the instruction pointer as a cmem index, the segment bases
// (by segment number), and the current instruction's bases and size flags.
uint32 ip;
// Cached as register * 16, so a change to a segment register must go through set_segment or be
// followed by segment_bases.
uint32 segment_base[6];
uint32 data_base, stack_base;
bool operand32, address32;

[[noreturn]] void unrecognised(uint8 opcode) {
  static const char digits[] = "0123456789ABCDEF";
  unknown_opcode_text[16] = digits[opcode >> 4];
  unknown_opcode_text[17] = digits[opcode & 15];
  message_box(unknown_opcode_text, "X86 Error", BOX_OK);
  process_exit_now(86);
}

// Code that runs off the emulated memory stops as an unrecognised opcode 00.
uint8 fetch8() {
  if (ip >= (uint32)cmem_size) unrecognised(0);
  return cmem[ip++];
}
uint16 fetch16() {
  // The low byte is fetched in its own statement because C++ does not fix the order of the two
  // operands of |, and each fetch moves ip.
  uint16 lo = fetch8();
  return (uint16)(lo | fetch8() << 8);
}
uint32 fetch32() {
  uint32 lo = fetch16();
  return lo | (uint32)fetch16() << 16;
}

// Copied with memcpy because an emulated address may be odd, which a direct uint16 access does not
// allow for.
uint16 load16(const uint8 *p) {
  uint16 v;
  std::memcpy(&v, p, 2);
  return v;
}
uint32 load32(const uint8 *p) {
  uint32 v;
  std::memcpy(&v, p, 4);
  return v;
}
void store16(uint8 *p, uint16 v) { std::memcpy(p, &v, 2); }
void store32(uint8 *p, uint32 v) { std::memcpy(p, &v, 4); }

void segment_bases() {
  // A paragraph is 16 bytes: segment 0050h starts at cmem index 500h.
  for (int32 s = 0; s < 6; s++) segment_base[s] = (uint32)*x86_segment[s] * 16;
}

// A reference to the low half of ESP: arithmetic on it wraps at 64K and leaves the upper half of
// ESP alone.
uint16 &sp() { return *x86_reg16[4]; }

void push16(uint16 v) {
  // SP moves first, so a push with SP at 0 stores its word at FFFEh.
  sp() -= 2;
  store16(cmem + segment_base[2] + sp(), v);
}
void push32(uint32 v) {
  sp() -= 4;
  // The stack's top word may straddle the segment's end; cmem has room past FFFF:FFFF.
  store32(cmem + segment_base[2] + sp(), v);
}
uint16 pop16() {
  uint16 v = load16(cmem + segment_base[2] + sp());
  sp() += 2;
  return v;
}
uint32 pop32() {
  uint32 v = load32(cmem + segment_base[2] + sp());
  sp() += 4;
  return v;
}

// A segment register's new value; its base follows except for CS.
void set_segment(int32 s, uint16 v) {
  *x86_segment[s] = v;
  // The code goes on from ip, a plain cmem index that a new CS does not move; the 2Eh override
  // likewise keeps the base set when the run began.
  if (s != 1) segment_base[s] = (uint32)v * 16;
}

// For SIB byte 88h the scale is 4, the index ECX and the base EAX: the result is EAX + ECX * 4.
uint32 x86_sib_address(uint8 sib) {
  uint32 scale = 1u << (sib >> 6);
  return *x86_reg32[sib & 7] + *x86_reg32[(sib >> 3) & 7] * scale;
}

uint32 x86_sib_address_mod0(uint8 sib) {
  uint32 scale = 1u << (sib >> 6);
  // With mod 0, base number 5 means a 32-bit displacement in place of EBP. It is fetched here,
  // right after the SIB byte, where the encoding puts it.
  uint32 base = (sib & 7) == 5 ? fetch32() : *x86_reg32[sib & 7];
  return base + *x86_reg32[(sib >> 3) & 7] * scale;
}

// The memory operand of a ModRM byte whose mod is 0 to 2.
uint8 *memory_operand(uint8 modrm) {
  int32 mod = modrm >> 6, rm = modrm & 7;
  uint32 base = data_base, offset = 0;
  if (address32) {
    if (rm == 4) {
      uint8 sib = fetch8();
      offset = mod == 0 ? x86_sib_address_mod0(sib) : x86_sib_address(sib);
    } else if (rm == 5 && mod == 0) {
      offset = fetch32();
    } else {
      offset = *x86_reg32[rm];
      if (rm == 5) base = stack_base;
    }
    // The displacement follows any SIB byte, so it can only be fetched now. A byte displacement is
    // signed: FEh means -2.
    if (mod == 1) offset += (uint32)(int32)(int8)fetch8();
    if (mod == 2) offset += fetch32();
  } else {
    uint16 bx = *x86_reg16[3], bp = *x86_reg16[5], si = *x86_reg16[6], di = *x86_reg16[7];
    // The forms that use BP (rm 2, 3 and 6) address the stack segment by default.
    static const bool stack_form[8] = {false, false, true, true, false, false, true, false};
    switch (rm) {
      case 0: offset = bx + si; break;
      case 1: offset = bx + di; break;
      case 2: offset = bp + si; break;
      case 3: offset = bp + di; break;
      case 4: offset = si; break;
      case 5: offset = di; break;
      case 6: offset = mod == 0 ? 0 : bp; break;
      case 7: offset = bx; break;
    }
    // Form 6 with mod 0 is a bare 16-bit address without BP, so it stays in the data segment.
    if (stack_form[rm] && !(rm == 6 && mod == 0)) base = stack_base;
    if (rm == 6 && mod == 0) offset = fetch16();
    if (mod == 1) offset += (uint32)(int32)(int8)fetch8();
    if (mod == 2) offset += fetch16();
  }
  // Offsets wrap within the segment for both address sizes: BX = FFF0h with SI = 0020h sums to
  // 10010h and addresses 0010h.
  return cmem + base + (offset & 0xFFFF);
}

// The operand decoders: a register of the given table for mod 3, else memory.
uint8 *x86_operand8(uint8 modrm) { return (modrm >> 6) == 3 ? x86_reg8[modrm & 7] : memory_operand(modrm); }
// Registers and memory both come back as byte pointers, so the same load, store and move helpers
// serve either.
uint8 *x86_operand16(uint8 modrm) { return (modrm >> 6) == 3 ? (uint8 *)x86_reg16[modrm & 7] : memory_operand(modrm); }
uint8 *x86_operand32(uint8 modrm) { return (modrm >> 6) == 3 ? (uint8 *)x86_reg32[modrm & 7] : memory_operand(modrm); }
uint8 *operand_wide(uint8 modrm) { return operand32 ? x86_operand32(modrm) : x86_operand16(modrm); }

// memmove, because source and destination can be the same register, as in MOV AX,AX.
void move_wide(uint8 *to, const uint8 *from) { std::memmove(to, from, operand32 ? 4 : 2); }
uint8 *register_wide(int32 n) { return operand32 ? (uint8 *)x86_reg32[n] : (uint8 *)x86_reg16[n]; }

void push_wide(const uint8 *from) {
  // The value is loaded before the push moves SP, so PUSH SP stores the old SP.
  if (operand32) push32(load32(from));
  else push16(load16(from));
}
void pop_wide(uint8 *to) {
  // The pop finishes before the store, so POP SP leaves the popped value in SP rather than the
  // advanced one.
  if (operand32) store32(to, pop32());
  else store16(to, pop16());
}

// A segment register named by a ModRM reg field; 6 and 7 name none.
int32 segment_number(uint8 modrm, uint8 opcode) {
  int32 s = (modrm >> 3) & 7;
  // The null entries for numbers 6 and 7 are caught here, before a caller can dereference them.
  if (!x86_segment[s]) unrecognised(opcode);
  return s;
}

// The prefixes, each at most once and in this order; returns the opcode.
uint8 prefixes() {
  uint8 b = fetch8();
  if (b == 0x66) {
    operand32 = true;
    b = fetch8();
  }
  struct override {
    uint8 prefix;
    int32 data, stack;  // segment numbers, -1 unchanged
  };
  // The first number replaces the base of ordinary operands, the second that of BP forms. 36h
  // leaves the second alone because those forms use SS already, and 3Eh leaves the first alone
  // because DS is the default there.
  static const override overrides[] = {{0x26, 0, 0},  {0x2E, 1, 1}, {0x36, 2, -1},
                                       {0x3E, -1, 3}, {0x64, 4, 4}, {0x65, 5, 5}};
  for (const override &o : overrides) {
    if (b != o.prefix) continue;
    if (o.data >= 0) data_base = segment_base[o.data];
    if (o.stack >= 0) stack_base = segment_base[o.stack];
    // The search goes on from the next table row, so a second override is accepted only if it
    // stands later in the table: 26h then 2Eh works, while 2Eh then 26h hands 26h on as the
    // opcode.
    b = fetch8();
  }
  if (b == 0x67) {
    address32 = true;
    b = fetch8();
  }
  return b;
}

}  // namespace

void x86_tables() {
  x86_register_file &r = x86_registers;
  // Listed in encoding order (AX, CX, DX, BX, SP, BP, SI, DI), which differs from the field order
  // of the structure; the instruction decoders index by it.
  uint32 *wide[8] = {&r.eax, &r.ecx, &r.edx, &r.ebx, &r.esp, &r.ebp, &r.esi, &r.edi};
  for (int32 n = 0; n < 8; n++) {
    x86_reg32[n] = wide[n];
    // The 16-bit register shares the first two bytes of the 32-bit one, which are its low half on
    // a little-endian host.
    x86_reg16[n] = (uint16 *)wide[n];
    // AL CL DL BL are the low bytes of EAX ECX EDX EBX; AH CH DH BH the second.
    x86_reg8[n] = (uint8 *)wide[n & 3] + (n >> 2);
  }
  uint16 *segments[6] = {&r.es, &r.cs, &r.ss, &r.ds, &r.fs, &r.gs};
  for (int32 s = 0; s < 8; s++) x86_segment[s] = s < 6 ? segments[s] : nullptr;
}

void x86_init() {
  std::memset(&x86_registers, 0, sizeof x86_registers);
  x86_tables();
}

void x86_run() {
  // An empty first entry means that the tables were never filled; filling them here leaves the
  // register values as the caller set them.
  if (!x86_reg32[0]) x86_tables();
  ip = (uint32)x86_registers.cs * 16 + x86_registers.ip;
  segment_bases();
  for (;;) {
    // Reset for every instruction, so a prefix affects only the instruction it precedes.
    data_base = segment_base[3];
    stack_base = segment_base[2];
    operand32 = address32 = false;
    uint8 op = prefixes();
    switch (op) {
      case 0x06:
      case 0x0E:
      case 0x16:
      // Bits 3 and 4 of these opcodes hold the segment number: 0Eh >> 3 is 1 for CS, 1Eh >> 3 is 3
      // for DS.
      case 0x1E: push16(*x86_segment[op >> 3]); break;
      case 0x07:
      case 0x17:
      case 0x1F: set_segment(op >> 3, pop16()); break;
      case 0x0F: {
        uint8 second = fetch8();
        switch (second) {
          case 0xA0: push16(*x86_segment[4]); break;
          case 0xA8: push16(*x86_segment[5]); break;
          case 0xA1: set_segment(4, pop16()); break;
          case 0xA9: set_segment(5, pop16()); break;
          // The box then shows the second byte, not the 0Fh before it.
          default: unrecognised(second);
        }
        break;
      }
      case 0x50:
      case 0x51:
      case 0x52:
      case 0x53:
      case 0x54:
      case 0x55:
      case 0x56:
      case 0x57: push_wide(register_wide(op - 0x50)); break;
      case 0x58:
      case 0x59:
      case 0x5A:
      case 0x5B:
      case 0x5C:
      case 0x5D:
      case 0x5E:
      case 0x5F: pop_wide(register_wide(op - 0x58)); break;
      case 0x68:
        if (operand32) push32(fetch32());
        else push16(fetch16());
        break;
      // The byte is sign-extended: FEh is pushed as FFFEh.
      case 0x6A: push16((uint16)(int16)(int8)fetch8()); break;
      case 0x88: {
        uint8 m = fetch8();
        *x86_operand8(m) = *x86_reg8[(m >> 3) & 7];
        break;
      }
      case 0x89: {
        uint8 m = fetch8();
        move_wide(operand_wide(m), register_wide((m >> 3) & 7));
        break;
      }
      case 0x8A: {
        uint8 m = fetch8();
        *x86_reg8[(m >> 3) & 7] = *x86_operand8(m);
        break;
      }
      case 0x8B: {
        uint8 m = fetch8();
        move_wide(register_wide((m >> 3) & 7), operand_wide(m));
        break;
      }
      case 0x8C: {
        uint8 m = fetch8();
        int32 s = segment_number(m, op);
        store16(x86_operand16(m), *x86_segment[s]);
        break;
      }
      case 0x8E: {
        uint8 m = fetch8();
        int32 s = segment_number(m, op);
        set_segment(s, load16(x86_operand16(m)));
        break;
      }
      case 0x8F:
        // The operand is decoded after the pop, so an SP-relative one sees the new SP.
        if (operand32) {
          uint32 v = pop32();
          store32(x86_operand32(fetch8()), v);
        } else {
          uint16 v = pop16();
          store16(x86_operand16(fetch8()), v);
        }
        break;
      case 0xA0: *x86_reg8[0] = cmem[data_base + fetch16()]; break;
      case 0xA1: move_wide(register_wide(0), cmem + data_base + fetch16()); break;
      case 0xA2: cmem[data_base + fetch16()] = *x86_reg8[0]; break;
      case 0xA3: move_wide(cmem + data_base + fetch16(), register_wide(0)); break;
      case 0xB0:
      case 0xB1:
      case 0xB2:
      case 0xB3:
      case 0xB4:
      case 0xB5:
      case 0xB6:
      case 0xB7: *x86_reg8[op - 0xB0] = fetch8(); break;
      case 0xB8:
      case 0xB9:
      case 0xBA:
      case 0xBB:
      case 0xBC:
      case 0xBD:
      case 0xBE:
      case 0xBF:
        if (operand32) *x86_reg32[op - 0xB8] = fetch32();
        else *x86_reg16[op - 0xB8] = fetch16();
        break;
      case 0xC6: {
        // The ModRM byte and its displacement come before the immediate in the code, so the
        // destination must be decoded before the value is fetched.
        uint8 *to = x86_operand8(fetch8());
        *to = fetch8();
        break;
      }
      case 0xC7: {
        uint8 *to = operand_wide(fetch8());
        if (operand32) store32(to, fetch32());
        else store16(to, fetch16());
        break;
      }
      case 0xCA:
      // A far return ends the run without popping: the return address on the stack is not read and
      // SP stays where it is.
      case 0xCB: return;
      // Interrupts other than 33h do nothing there, and the run goes on with the next instruction.
      case 0xCD: int33_mouse(fetch8()); break;
      case 0xFF: {
        uint8 m = fetch8();
        // Of the FFh group only PUSH, reg field 6, is carried out.
        if (((m >> 3) & 7) != 6) unrecognised(op);
        sp() -= operand32 ? 4 : 2;
        const uint8 *from = operand_wide(m);
        if (operand32) store32(cmem + segment_base[2] + sp(), load32(from));
        else store16(cmem + segment_base[2] + sp(), load16(from));
        break;
      }
      default: unrecognised(op);
    }
  }
}

namespace {
// Arguments held in the data segment for the call: where their bytes live and
// where the routine sees them.
struct held_argument {
  // Points at the caller's own bytes, which must stay in place until held_arguments_return has
  // written to them.
  uint8 *home;
  int32 bytes;
  int32 offset;
};
std::vector<held_argument> held_arguments;
// cmem_sp as it was before the first argument was held, so one assignment releases them all.
int32 held_cmem_sp = 0;

void held_arguments_return() {
  for (const held_argument &h : held_arguments) std::memcpy(h.home, dblock + h.offset, (size_t)h.bytes);
  // Given back unless a temporary was taken below them meanwhile.
  if (!held_arguments.empty() && cmem_sp == held_arguments.back().offset) cmem_sp = held_cmem_sp;
  held_arguments.clear();
}
}  // namespace

uint16 call_absolute_hold(byte_element_struct *e) {
  uint8 *home = (uint8 *)(uptrszint)e->address;
  int32 bytes = e->length;
  // Bytes wholly inside the data segment need no copy: the routine works on them in place.
  if (home >= dblock && home + bytes <= dblock + 65536) return (uint16)(home - dblock);
  for (const held_argument &h : held_arguments)  // the same variable twice is one place
    if (h.home == home && h.bytes == bytes) return (uint16)h.offset;
  // Rounded up to an even size, so 5 bytes take 6 and cmem_sp keeps its alignment.
  int32 room = (bytes + 1) & ~1;
  // The copy may not reach below vxs_cmem_sp; without room the call raises error 7 and holds
  // nothing for this argument.
  if (bytes < 0 || cmem_sp - room < vxs_cmem_sp) {
    error(7);
    return 0;
  }
  if (held_arguments.empty()) held_cmem_sp = cmem_sp;
  cmem_sp -= room;
  std::memcpy(dblock + cmem_sp, home, (size_t)bytes);
  held_arguments.push_back({home, bytes, cmem_sp});
  return (uint16)cmem_sp;
}

void call_absolute(int32 count, uint16 offset) {
  if (!x86_reg32[0]) x86_init();
  // The tables stay valid, since they point into this same structure and only its contents are
  // cleared.
  std::memset(&x86_registers, 0, sizeof x86_registers);
  x86_register_file &r = x86_registers;
  r.cs = (uint16)((defseg_pointer - cmem) / 16);
  r.ip = offset;
  // ESP is 0 after the clearing, so the first push wraps to FFFF:FFFE, the top of this segment.
  r.ss = 0xFFFF;
  r.ds = 0x0050;
  // The pushes below use the cached stack base, so it must be set before them and not only in
  // x86_run.
  segment_bases();
  if (count > call_absolute_capacity) count = call_absolute_capacity;
  // The last argument ends up nearest the return address. With two arguments SP finishes at FFF8h,
  // the second argument is at SP+4 and the first at SP+6.
  for (int32 i = 0; i < count; i++) push16(call_absolute_offsets[i]);
  // Fills the four bytes of a far return address, so the routine finds its arguments at the usual
  // distance from SP.
  push32(0xFFFFFFFFu);
  x86_run();
  // Only after the run, so that what the routine wrote to the copies reaches the variables.
  held_arguments_return();
}
