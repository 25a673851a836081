// Private to the device files: the table, its lock, and adding history entries.
#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <vector>
#include "runtime/io/devices.h"

struct device_record {
  int32 present = 0, kind = 0;
  std::string description;
  int32 description_clean = 1;
  int32 buttons = 0, axes = 0, wheels = 0;
  int32 history_capacity = 2, history_count = 2;
  std::vector<uint8> history;  // history_count entries of state_size bytes
  int32 state_size = 8;
  uint8 strig_latch[256] = {};
  char name[1024] = {};
  SDL_Joystick *joystick = nullptr;
  int32 joystick_index = -1;
  int32 joystick_buttons = 0, joystick_axes = 0, joystick_balls = 0, joystick_hats = 0;
};

extern device_record device_table[device_table_size];
extern std::atomic<int32> device_records;  // the number of the last record in use
extern std::mutex device_lock;
extern uint64 device_event_counter;

void device_record_make(device_record &d, int32 kind, int32 buttons, int32 axes, int32 wheels);
uint8 *device_entry(device_record &d, int32 i);
// A new newest entry copying the one before it, stamped with the next event number.
uint8 *device_entry_add(device_record &d);
float *device_axes_of(device_record &d, uint8 *entry);
float *device_wheels_of(device_record &d, uint8 *entry);
// Opens controller j of the window library and finds or makes its record (lock held).
void device_controller_take(int32 j);
