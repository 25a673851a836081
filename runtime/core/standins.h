// Stand-ins for names of other runtime parts that are not built yet; each goes
// when the real one lands.
#pragma once
#include <atomic>
#include "runtime/core/types.h"

// Thread hand-off flags of start-up.
extern std::atomic<uint8> close_program;
extern std::atomic<uint8> pause_mask;
extern std::atomic<int32> exit_enabled;
extern std::atomic<int32> exit_requests;

// ON KEY trap records, index = KEY number 0 to 31.
struct key_trap_record {
  std::atomic<int32> handler{0};
  int64 argument = 0;
  std::atomic<uint8> state{0};
  std::atomic<uint8> pending{0};
  int32 key_code = 0;
  int32 key_code2 = 0;
  std::atomic<uint8> scan_code{0};
  std::atomic<uint8> shift_mask{0};
};
extern key_trap_record key_traps[32];

// Display geometry of the display refresh.
extern int32 picture_offset_x, picture_offset_y;
extern int32 zoom_x, zoom_y;
extern std::atomic<int32> fullscreen_mode;
