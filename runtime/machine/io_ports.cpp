// OUT, INP and WAIT over the emulated ports: the DAC registers change and read the
// destination page's palette in 6-bit steps, 3DAh reports the retrace that the
// window loop flags, 60h hands out the scan codes of the keyboard.
#include <chrono>
#include <thread>
#include "runtime/machine/io_ports.h"
#include "runtime/base/arithmetic.h"
#include "runtime/base/errors.h"
#include "runtime/input/keyboard.h"
#include "runtime/screen/screen.h"

// Reads and writes keep separate palette positions: OUT to 3C7h or 3C8h sets an entry and goes
// back to red, and data accesses at 3C9h step through red, green and blue to the next entry.
// sub_wait polls through func_inp, so its reads have INP's side effects, and port_unknown, reset
// by each port access, tells it that no bit can come.
int32 dac_write_index = 0, dac_read_index = 0;
int32 dac_write_component = 0, dac_read_component = 0;
int32 port_unknown = 0;

namespace {

// Component 0 red, 1 green, 2 blue of a 0xAARRGGBB palette entry.
int32 shift_of(int32 component) { return 16 - 8 * component; }

void advance(int32 &component, int32 &index) {
  if (++component == 3) {
    component = 0;
    // After blue of entry 255 the position wraps to red of entry 0, which keeps the index inside
    // the palette.
    index = (index + 1) & 255;
  }
}

uint32 *dest_palette() {
  image_record *im = dest_image.rec;
  return im ? im->image_palette : nullptr;
}

}  // namespace

void sub_out(int32 port, int32 value) {
  if (new_error) return;
  port_unknown = 0;
  port &= 0xFFFF;
  value &= 0xFF;
  switch (port) {
    case 0x3C7:
      dac_read_index = value;
      dac_read_component = 0;
      return;
    case 0x3C8:
      dac_write_index = value;
      dac_write_component = 0;
      return;
    case 0x3C9: {
      if (uint32 *pal = dest_palette()) {
        // Six bits widen to eight: 63 gives about 255.99998, less the bias 255.49998, nearest to
        // 255.
        uint32 c = (uint32)vxr((long double)(value & 63) * 4.0634918212890625L - 0.49999991059303284L);
        int32 sh = shift_of(dac_write_component);
        uint32 &entry = pal[dac_write_index];
        // Only the chosen byte changes: for green the shift is 8, so bits 8 to 15 are replaced and
        // alpha stays.
        entry = (entry & ~(0xFFu << sh)) | ((c & 0xFF) << sh);
      }
      advance(dac_write_component, dac_write_index);
      return;
    }
  }
  port_unknown = 1;
}

int32 func_inp(int32 port) {
  port_unknown = 0;
  if (port < -65536 || port > 65535) {
    error(6);
    return 0;
  }
  // Negative port numbers wrap to 16 bits: -1 becomes FFFFh.
  port &= 0xFFFF;
  switch (port) {
    case 0x3C9: {
      uint32 *pal = dest_palette();
      if (!pal) return 0;
      uint32 c = (pal[dac_read_index] >> shift_of(dac_read_component)) & 0xFF;
      advance(dac_read_component, dac_read_index);
      // The way back to six bits: 255 gives about 63.49998 after the bias, nearest to 63.
      return (int32)vxr((long double)c / 3.984376L - 0.49999991059303284L);
    }
    case 0x3DA:
      // The pending flag lets a retrace that ended between two reads still be seen once.
      if (retrace_pending || retrace_active) {
        retrace_pending = 0;
        return 8;
      }
      return 0;
    case 0x60: return scan_code_take();
  }
  port_unknown = 1;
  return 0;
}

void sub_wait(int32 port, int32 and_mask, int32 xor_mask, int32 passed) {
  if (new_error) return;
  if (port < -65536 || port > 65535 || and_mask < -32768 || and_mask > 65535 ||
      (passed && (xor_mask < -32768 || xor_mask > 65535))) {
    error(6);
    return;
  }
  for (;;) {
    int32 v = func_inp(port & 0xFFFF);
    if (passed) v ^= xor_mask & 0xFF;
    // With mask 8 on 3DAh the wait ends on a retrace; with an xor of 8 as well it ends when there
    // is none.
    if ((v & and_mask & 0xFF) || port_unknown || stop_program) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}
