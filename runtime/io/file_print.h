// PRINT # and the INPUT # family over files, and the framed message format that
// PRINT # and INPUT # use over TCP connections.
#pragma once
#include <iosfwd>  // std::string declared only (runtime/program.h)
#include "runtime/base/types.h"

struct vxs;

void sub_file_print(int32 file_number, vxs *text, int32 trailing_space, int32 comma_zone, int32 newline);
// PRINT # of bytes: the body of sub_file_print.
void file_print_bytes(int32 file_number, const uint8 *text, int64 length, int32 trailing_space, int32 comma_zone,
                      int32 newline);
// PRINT # of a string literal's bytes, and of an integer's text as STR$ gives it:
// what sub_file_print does with those strings, without making them.
void sub_file_print_text(int32 file_number, const char *text, int64 length, int32 trailing_space, int32 comma_zone,
                         int32 newline);
void sub_file_print_integer(int32 file_number, int64 value, int32 trailing_space, int32 comma_zone, int32 newline);

int32 file_input_char(int32 index);
void file_input_skip_line_end(int32 index, int32 first);
void file_input_skip_separator(int32 index, int32 c);
int32 file_input_item_parse(int32 file_number);
long double func_file_input_float(int32 file_number, int32 type_code);
int64 func_file_input_int64(int32 file_number);
uint64 func_file_input_uint64(int32 file_number);
void sub_file_input_string(int32 file_number, vxs *destination);
void sub_file_line_input_string(int32 file_number, vxs *destination);
void revert_input_check();
vxs *func_input(int32 count, int32 file_number, int32 passed);

// Byte forms of the string items: true when the destination takes the text.
bool file_input_string_bytes(int32 file_number, std::string *text);
bool file_line_input_bytes(int32 file_number, std::string *text);
// INPUT$ from a file; true with the text when it is the result.
bool file_input_count_bytes(int32 count, int32 file_number, std::string *text);

// Message framing: a message is one or more frames of a header byte (bits 0-2 the
// length class, bit 7 "more frames follow"), 0, 1, 2 or 4 length bytes and the payload.
void tcp_frame_append(std::string &out, const uint8 *payload, uint64 length, bool more);
enum { TCP_MESSAGE_COMPLETE = 0, TCP_MESSAGE_INCOMPLETE = 1, TCP_MESSAGE_INVALID = 2, TCP_MESSAGE_TOO_LARGE = 3 };
// Takes the first message from received bytes; consumed gets its size in frame bytes.
int32 tcp_message_take(const uint8 *bytes, uint64 count, std::string *message, uint64 *consumed);
// The largest message a reader accepts (bytes of payload, 16 MB unless the setting
// ZELV_TCP_MESSAGE_LIMIT gives another); larger ones are refused.
extern uint64 tcp_message_limit;
