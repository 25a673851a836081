// COM ports: the "COMn:options" name parser, and the serial device behind a
// record (termios), with the read and write time-outs the options give.
#pragma once
#include <string>
#include "runtime/base/types.h"

struct file_record;
struct termios;

// Sets serial_port to 0 first. -1: a COM name with a bad port number or options;
// otherwise serial_port tells a COM port (1 to 255) from an ordinary path (0).
int32 com_options_parse(const char *name, file_record *r);
// The device of COMn: ZELV_COMn when set, else /dev/ttyS0 to /dev/ttyS3 for COM1
// to COM4 and /dev/ttyUSB0 on for COM5 on.
std::string com_device_path(int32 port);
// Opens and sets up the port of a parsed record; the record index or -8.
int32 com_port_open(int32 index);
void com_port_close(int32 index);
// Transfers at the record's position, as file_read and file_write answer.
int32 com_read(int32 index, void *buffer, int64 count, uint64 *moved);
int32 com_write(int32 index, const void *bytes, int64 count);
// Bytes that wait to be read (LOC).
int64 com_waiting(int32 index);
// The settings of a parsed record over the port's termios; false when the speed
// is outside the termios table and needs com_set_other_speed.
bool com_termios(const file_record &r, struct termios *t);
// Speeds outside the termios table (termios2); false when the port refuses.
bool com_set_other_speed(int fd, int32 baud);
