// PRINT # bytes and columns, INPUT # and LINE INPUT # back, INPUT$, and the
// message frames of connections.
#include "io_fixture.h"

namespace {
// Type codes handed to func_file_input_float to say which BASIC type the number is meant for.
const int32 T_LONG = 0x08000020, T_DOUBLE = 0x28000040;
// Defaults leave all three flags off, so a call writes just its bytes. A set flag adds a space
// after the text, a move to the next print zone, or a line end.
void print(int32 n, const std::string &t, int32 space = 0, int32 comma = 0, int32 newline = 0) {
  file_print_bytes(n, (const uint8 *)t.data(), (int64)t.size(), space, comma, newline);
}
}  // namespace

using FilePrintTest = IoTest;

TEST_F(FilePrintTest, ColumnsZonesAndLineEnds) {
  ASSERT_EQ(open("p", OPEN_OUTPUT, 1), 0);
  print(1, "ab");     // PRINT #1, "ab";
  // The column counts from 1 and names the next free position: "ab" leaves 3, then " 1" and its
  // flagged space leave 3 + 2 + 1 = 6.
  print(1, " 1", 1);  // PRINT #1, 1, 2
  EXPECT_EQ(record(1).print_column, 6);
  // Zones are 14 wide and start at 1, 15, 29, so the comma writes nine spaces from column 6 to
  // reach 15.
  print(1, "", 0, 1);
  EXPECT_EQ(record(1).print_column, 15);
  print(1, " 2", 1);
  print(1, "", 0, 0, 1);
  print(1, std::string(14, 'x'));  // column 15, a zone start
  // At a zone start a comma still moves on by a whole zone: 14 spaces, from 15 to 29.
  print(1, "", 0, 1);
  EXPECT_EQ(record(1).print_column, 29);
  print(1, "", 0, 0, 1);
  // A carriage return inside the text sends the column back to 1, so the two bytes after it leave
  // 3.
  print(1, "a\rbc");
  EXPECT_EQ(record(1).print_column, 3);
  // A bare line feed does not move the column: d gives 4, the line feed leaves it there and e
  // gives 5.
  print(1, "d\ne");
  EXPECT_EQ(record(1).print_column, 5);
  sub_close(1, 1);
  EXPECT_EQ(read_file("p"),
            "ab 1" + std::string(10, ' ') + " 2 \r\n" + std::string(14, 'x') + std::string(14, ' ') + "\r\na\rbcd\ne");
}

TEST_F(FilePrintTest, PrintErrors) {
  write_file("i", "x");
  ASSERT_EQ(open("i", OPEN_INPUT, 1), 0);
  print(1, "x");
  EXPECT_EQ(take_error(), 54);
  print(2, "x");
  EXPECT_EQ(take_error(), 52);
  ASSERT_EQ(open("a", OPEN_APPEND, 3), 0);
  print(3, "y", 0, 0, 1);
  EXPECT_EQ(take_error(), 0);
}

TEST_F(FilePrintTest, InputNumbersAndEof) {
  // The last number must read the same whether the file stops right after it or a line end
  // follows. In both cases EOF is true straight after 56, so the read has consumed the line end
  // too.
  for (std::string tail : {"", "\r\n"}) {
    write_file("n", "12, 34\r\n56" + tail);
    ASSERT_EQ(open("n", OPEN_INPUT, 1), 0);
    EXPECT_EQ(func_file_input_float(1, T_LONG), 12);
    EXPECT_EQ(func_eof(1), 0);
    EXPECT_EQ(func_file_input_float(1, T_LONG), 34);
    EXPECT_EQ(func_file_input_int64(1), 56);
    EXPECT_EQ(func_eof(1), -1);
    EXPECT_EQ(take_error(), 0);
    func_file_input_float(1, T_LONG);
    EXPECT_EQ(take_error(), 62);
    sub_close(1, 1);
  }
  // Letters after the digits are skipped up to the comma, and a space alone also ends a number, so
  // 5 and -7.5e1 are two items. The literal is split because \x1a9 would be read as one escape.
  write_file("n", "12abc,5 -7.5e1  ,&HFF\n\x1a"
                  "9");
  ASSERT_EQ(open("n", OPEN_INPUT, 1), 0);
  EXPECT_EQ(func_file_input_float(1, T_LONG), 12);
  EXPECT_EQ(func_file_input_uint64(1), 5u);
  EXPECT_EQ(func_file_input_float(1, T_DOUBLE), -75);
  EXPECT_EQ(func_file_input_float(1, T_LONG), 255);
  EXPECT_EQ(func_eof(1), -1);  // Ctrl-Z ends the data
  EXPECT_EQ(take_error(), 0);
  sub_close(1, 1);
  // 300 ones are about 1.1E299, which a double can hold, so error 6 here does not come from
  // magnitude. The failed item is consumed and the next read gives 4, whereas READ goes back to
  // the start of a failing item.
  write_file("n", std::string(300, '1') + ",4");
  ASSERT_EQ(open("n", OPEN_INPUT, 1), 0);
  func_file_input_float(1, T_DOUBLE);
  EXPECT_EQ(take_error(), 6);
  EXPECT_EQ(func_file_input_float(1, T_DOUBLE), 4);
}

TEST_F(FilePrintTest, InputStrings) {
  // Blanks around an unquoted item are dropped but inner ones stay. Quotes protect the comma, text
  // between the closing quote and the next comma is skipped, and the end of the file closes an
  // open quote.
  write_file("s", "  hello world  ,x\r\n\"a,b\"junk,c\n  \t\"open");
  ASSERT_EQ(open("s", OPEN_INPUT, 1), 0);
  std::string s;
  const char *expect[] = {"hello world", "x", "a,b", "c", "open"};
  for (const char *e : expect) {
    EXPECT_TRUE(file_input_string_bytes(1, &s));
    EXPECT_EQ(s, e);
  }
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(func_eof(1), -1);
  // The result is true even though error 62 is raised. It turns false for the wrong file mode
  // below, so a caller cannot take true to mean that an item was read.
  EXPECT_TRUE(file_input_string_bytes(1, &s));
  EXPECT_EQ(take_error(), 62);
  ASSERT_EQ(open("s", OPEN_BINARY, 2), 0);
  EXPECT_FALSE(file_input_string_bytes(2, &s));
  EXPECT_EQ(take_error(), 54);
}

TEST_F(FilePrintTest, LineInput) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\n\rb", {"a", "b"}},
      {"a\r\rb", {"a", "", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"ab\x1a"
       "cd",
       {"ab"}},
      {"", {}},
  };
  for (const Case &c : cases) {
    write_file("l", c.bytes);
    ASSERT_EQ(open("l", OPEN_INPUT, 1), 0);
    std::string s;
    for (const std::string &line : c.lines) {
      EXPECT_TRUE(file_line_input_bytes(1, &s));
      EXPECT_EQ(s, line);
    }
    EXPECT_EQ(func_eof(1), -1);
    EXPECT_TRUE(file_line_input_bytes(1, &s));
    EXPECT_EQ(take_error(), 62);
    sub_close(1, 1);
  }
}

TEST_F(FilePrintTest, WriteRoundTrip) {
  // WRITE #1, "he said", 12, -3.5 : then WRITE #1, "x,y"
  ASSERT_EQ(open("w", OPEN_OUTPUT, 1), 0);
  // The commas are printed as text, because the comma flag would pad to the next zone instead.
  for (const char *item : {"\"he said\"", ",", "12", ",", "-3.5"}) print(1, item);
  print(1, "", 0, 0, 1);
  print(1, "\"x,y\"");
  print(1, "", 0, 0, 1);
  sub_close(1, 1);
  EXPECT_EQ(read_file("w"), "\"he said\",12,-3.5\r\n\"x,y\"\r\n");
  ASSERT_EQ(open("w", OPEN_INPUT, 1), 0);
  std::string s;
  EXPECT_TRUE(file_input_string_bytes(1, &s));
  EXPECT_EQ(s, "he said");
  EXPECT_EQ(func_file_input_float(1, T_LONG), 12);
  EXPECT_EQ(func_file_input_float(1, T_DOUBLE), -3.5);
  EXPECT_TRUE(file_input_string_bytes(1, &s));
  EXPECT_EQ(s, "x,y");
  EXPECT_EQ(func_eof(1), -1);
  EXPECT_EQ(take_error(), 0);
}

TEST_F(FilePrintTest, InputCount) {
  write_file("b", "xy");
  ASSERT_EQ(open("b", OPEN_BINARY, 1), 0);
  std::string s;
  EXPECT_TRUE(file_input_count_bytes(3, 1, &s));
  EXPECT_EQ(s, "xy");
  EXPECT_EQ(func_eof(1), -1);
  // A BINARY read past the end shortens the result without an error; the INPUT file below raises
  // 62 when fewer bytes remain than were asked for.
  EXPECT_TRUE(file_input_count_bytes(2000000000, 1, &s));  // no 2 GB allocation
  EXPECT_EQ(s, "");
  EXPECT_EQ(take_error(), 0);
  ASSERT_EQ(open("b", OPEN_INPUT, 2), 0);
  EXPECT_TRUE(file_input_count_bytes(1, 2, &s));
  EXPECT_EQ(s, "x");
  file_input_count_bytes(2000000000, 2, &s);
  EXPECT_EQ(take_error(), 62);
  file_input_count_bytes(-1, 2, &s);
  EXPECT_EQ(take_error(), 52);
  ASSERT_EQ(open("r", OPEN_RANDOM, 3), 0);
  file_input_count_bytes(1, 3, &s);
  EXPECT_EQ(take_error(), 62);
}

TEST(TcpFrameTest, WriterAndReader) {
  std::string out;
  // The last argument says that more frames follow and sets bit 0x80. The low bits give the size
  // of the length field: 5 one byte, 6 two, 7 four, while 0 is an empty frame.
  tcp_frame_append(out, (const uint8 *)"hello", 5, true);
  tcp_frame_append(out, nullptr, 0, false);
  EXPECT_EQ(out, std::string("\x85\x05hello\x00", 8));
  std::string big(300, 'z'), frame;
  tcp_frame_append(frame, (const uint8 *)big.data(), big.size(), true);
  // Lengths are little-endian: 0x2c + 0x01 * 256 = 300.
  EXPECT_EQ(frame.substr(0, 3), "\x86\x2c\x01");
  std::string msg;
  uint64 used;
  EXPECT_EQ(tcp_message_take((const uint8 *)out.data(), out.size(), &msg, &used), TCP_MESSAGE_COMPLETE);
  EXPECT_EQ(msg, "hello");
  EXPECT_EQ(used, 8u);
  // Without its eighth byte the message lacks the closing empty frame, and 0x85 promised another
  // frame.
  EXPECT_EQ(tcp_message_take((const uint8 *)out.data(), 7, &msg, &used), TCP_MESSAGE_INCOMPLETE);
  EXPECT_EQ(tcp_message_take((const uint8 *)"\x08", 1, &msg, &used), TCP_MESSAGE_INVALID);
  // A reader takes any class: 3 bytes in a class-7 frame.
  EXPECT_EQ(tcp_message_take((const uint8 *)"\x07\x03\x00\x00\x00"
                                            "abc",
                             8, &msg, &used),
            TCP_MESSAGE_COMPLETE);
  EXPECT_EQ(msg, "abc");
  // A header that announces more than the limit is refused before anything waits.
  uint64 old = tcp_message_limit;
  tcp_message_limit = 1000;
  EXPECT_EQ(tcp_message_take((const uint8 *)"\x07\xff\xff\xff\xff", 5, &msg, &used), TCP_MESSAGE_TOO_LARGE);
  tcp_message_limit = old;
}

TEST_F(FilePrintTest, PrintUsingToFile) {
  // PRINT #1, USING "##.##"; 3.14159; -2.5 as the compiled statement makes it.
  ASSERT_EQ(open("u", OPEN_OUTPUT, 1), 0);
  vxs *format = variable("##.##"), *out = vxs_new(0, 0);
  int32 at = print_using_single(format, 3.14159f, 0, out);
  // The first call returns where it stopped in the format, and the second goes on from there,
  // reusing the format for the next value. Each value fills five places, the minus sign taking one
  // of them.
  at = print_using_single(format, -2.5f, at, out);
  sub_file_print(1, out, 0, 0, 1);
  sub_close(1, 1);
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(read_file("u"), " 3.14-2.50\r\n");
}
