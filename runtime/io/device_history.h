// Private to the device files: the table, its lock, and adding history entries.
#pragma once
#include <atomic>
#include <mutex>
#include "runtime/io/devices.h"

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
