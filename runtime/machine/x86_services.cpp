// The interrupt services of the emulated machine: INT 33h, the mouse driver, and
// CALL INTERRUPT / INTERRUPTX, which move a register record of BASIC memory in and
// out of the register file around it.
#include "runtime/machine/x86.h"
#include <cstring>
#include "runtime/base/errors.h"
#include "runtime/input/mouse.h"
#include "runtime/io/get_put.h"
#include "runtime/screen/screen.h"

namespace {

// Function 3's position: the newest message, read without consuming one.
void newest_position(float &x, float &y) {
  uint32 keep = mouse_read_index.load();
  mouse_read_index.store(mouse_last_written.load());
  x = func__mousex();
  y = func__mousey();
  mouse_read_index.store(keep);
}

void mouse_state() {
  int32 buttons = mouse_message_ring[mouse_last_written.load() & (mouse_ring_size - 1)].buttons.load();
  *x86_reg16[3] = (uint16)((buttons & 1) + (buttons & 4 ? 2 : 0));
  float x, y;
  newest_position(x, y);
  int32 cx = (int32)x, dx = (int32)y;
  image_record *im = display_image.rec;
  if (im && (im->screen_mode == 1 || im->screen_mode == 7 || im->screen_mode == 13)) cx *= 2;
  if (im && im->is_text) {
    int32 wide = im->image_width * 8, high = im->image_height * 8;
    cx = (int32)((x - 0.5f) * 8);
    dx = (int32)((y - 0.5f) * 8);
    if (cx >= wide) cx = wide - 1;
    if (dx >= high) dx = high - 1;
  }
  *x86_reg16[1] = (uint16)cx;
  *x86_reg16[2] = (uint16)dx;
}

// Register record fields in order; the 16-byte record stops before FLAGS.
enum { AX, BX, CX, DX, BP, SI, DI };

uint16 *record_register(int32 field) {
  static const int32 numbers[7] = {0, 3, 1, 2, 5, 6, 7};
  return x86_reg16[numbers[field]];
}

void interrupt_call(int32 number, byte_element_struct *in, byte_element_struct *out, int32 size) {
  if (new_error) return;
  if (out->length < size || in->length < size) {
    error(5);
    return;
  }
  if (!x86_reg16[0]) x86_tables();
  const uint8 *from = (const uint8 *)(uptrszint)in->address;
  for (int32 f = AX; f <= DI; f++) std::memcpy(record_register(f), from + f * 2, 2);
  if (size == 20) {
    std::memcpy(&x86_registers.ds, from + 16, 2);
    std::memcpy(&x86_registers.es, from + 18, 2);
  }
  int33_mouse(number);
  uint8 *to = (uint8 *)(uptrszint)out->address;
  for (int32 f = AX; f <= DI; f++) std::memcpy(to + f * 2, record_register(f), 2);
  if (size == 20) {
    std::memcpy(to + 16, &x86_registers.ds, 2);
    std::memcpy(to + 18, &x86_registers.es, 2);
  }
}

}  // namespace

void int33_mouse(int32 number) {
  if (!x86_reg16[0]) x86_tables();
  if (number != 0x33) return;
  switch (*x86_reg16[0]) {
    case 0:
      *x86_reg16[0] = 0xFFFF;
      *x86_reg16[3] = 2;
      break;
    case 1: sub__mouseshow(); break;
    case 2: sub__mousehide(); break;
    case 3: mouse_state(); break;
    default: break;
  }
}

void call_interrupt(int32 number, byte_element_struct *in, byte_element_struct *out) {
  interrupt_call(number, in, out, 16);
}

void call_interruptx(int32 number, byte_element_struct *in, byte_element_struct *out) {
  interrupt_call(number, in, out, 20);
}
