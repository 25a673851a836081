// GET and PUT of every variable size in RANDOM and BINARY files, the RANDOM string
// record, FIELD with LSET and RSET over shared bytes, BSAVE and BLOAD.
#include "io_fixture.h"
#include <cmath>

using GetPutTest = IoTest;

namespace {
// The explicit type argument fixes how many bytes are transferred. The element points at the
// parameter itself, which lives until sub_put returns. With passed 0 the position is ignored and
// the next record is used.
template <class T> void put(int32 n, int64 pos, T value, int32 passed = 1) {
  byte_element_struct e;
  sub_put(n, pos, byte_element((uint64)(uptrszint)&value, sizeof(T), &e), passed);
}
template <class T> T get(int32 n, int64 pos, int32 passed = 1) {
  T value;
  // The 0x55 filler makes bytes that GET leaves untouched visible, so an expected zero must really
  // have been written.
  memset(&value, 0x55, sizeof value);
  byte_element_struct e;
  sub_get(n, pos, byte_element((uint64)(uptrszint)&value, sizeof(T), &e), passed);
  return value;
}
}  // namespace

TEST_F(GetPutTest, EveryTypeRoundTrips) {
  for (int32 mode : {OPEN_RANDOM, OPEN_BINARY}) {
    ASSERT_EQ(open("g", mode, 1, 0, 0, 40, 1), 0);
    // Slot k: record k of 40 bytes, or the same bytes by BINARY position.
    auto at = [&](int64 k) { return mode == OPEN_RANDOM ? k : (k - 1) * 40 + 1; };
    // All values are written before any is read back, so one that spilled into a neighbouring slot
    // would be caught. Slot 3, for example, is BINARY position (3 - 1) * 40 + 1 = 81.
    put<int8>(1, at(1), -5);
    put<uint8>(1, at(2), 250);
    put<int16>(1, at(3), -1234);
    put<uint16>(1, at(4), 65000);
    put<int32>(1, at(5), -123456789);
    put<uint32>(1, at(6), 4000000000u);
    put<int64>(1, at(7), INT64_MIN);
    put<uint64>(1, at(8), UINT64_MAX);
    put<float>(1, at(9), 1.5f);
    put<double>(1, at(10), -2.25);
    put<long double>(1, at(11), 3.75L);
    EXPECT_EQ(take_error(), 0);
    EXPECT_EQ(get<int8>(1, at(1)), -5);
    EXPECT_EQ(get<uint8>(1, at(2)), 250);
    EXPECT_EQ(get<int16>(1, at(3)), -1234);
    EXPECT_EQ(get<uint16>(1, at(4)), 65000);
    EXPECT_EQ(get<int32>(1, at(5)), -123456789);
    EXPECT_EQ(get<uint32>(1, at(6)), 4000000000u);
    EXPECT_EQ(get<int64>(1, at(7)), INT64_MIN);
    EXPECT_EQ(get<uint64>(1, at(8)), UINT64_MAX);
    EXPECT_EQ(get<float>(1, at(9)), 1.5f);
    EXPECT_EQ(get<double>(1, at(10)), -2.25);
    EXPECT_EQ(get<long double>(1, at(11)), 3.75L);
    EXPECT_EQ(take_error(), 0);
    sub_close(1, 1);
  }
}

TEST_F(GetPutTest, RandomRecordPositions) {
  ASSERT_EQ(open("r", OPEN_RANDOM, 1, 0, 0, 10, 1), 0);
  put<int16>(1, 3, 0x4241);
  // The position is a byte offset from 0 and moves by whole records: record 3 of 10 bytes ends at
  // 30 although two bytes were written.
  EXPECT_EQ(record(1).position, 30);
  put<int16>(1, 0, 0x4443, 0);
  EXPECT_EQ(record(1).position, 40);
  // Record 4 starts at offset 30 and holds two bytes, which makes 32.
  EXPECT_EQ(func_lof(1), 32);  // the rest of the last record is not written
  char big[12];
  byte_element_struct e;
  sub_put(1, 1, byte_element((uint64)(uptrszint)big, 12, &e), 1);
  EXPECT_EQ(take_error(), 59);
  get<int16>(1, 0);
  EXPECT_EQ(take_error(), 63);
  // The short last record can still be read, and reading it does not set EOF.
  EXPECT_EQ(get<int16>(1, 4), 0x4443);
  EXPECT_EQ(func_eof(1), 0);
  sub_close(1, 1);
  ASSERT_EQ(open("r", OPEN_BINARY, 1), 0);
  // BINARY positions count bytes from 1, so 21 is offset 20, the start of record 3.
  EXPECT_EQ(get<int16>(1, 21), 0x4241);
  EXPECT_EQ(get<int16>(1, 33), 0);  // beyond the end: zeros and EOF
  EXPECT_EQ(func_eof(1), -1);
  EXPECT_EQ(take_error(), 0);
  ASSERT_EQ(open("r", OPEN_INPUT, 2), 0);
  get<int16>(2, 1);
  EXPECT_EQ(take_error(), 54);
  get<int16>(3, 1);
  EXPECT_EQ(take_error(), 52);
}

TEST_F(GetPutTest, RandomStringRecords) {
  ASSERT_EQ(open("s", OPEN_RANDOM, 1, 0, 0, 16, 1), 0);
  std::string hello = "hello";
  byte_element_struct e;
  sub_put2(1, 1, byte_element((uint64)(uptrszint)hello.data(), 5, &e), 1);
  sub_close(1, 1);
  // A two-byte little-endian length precedes the text, and the rest of the 16-byte record is not
  // written.
  EXPECT_EQ(read_file("s"), std::string("\x05\x00hello", 7));
  ASSERT_EQ(open("s", OPEN_RANDOM, 1, 0, 0, 16, 1), 0);
  vxs *v = variable("");
  sub_get2(1, 1, v, 1);
  EXPECT_EQ(text(v), "hello");
  EXPECT_EQ(record(1).position, 16);
  sub_get2(1, 0, v, 0);  // past the end
  EXPECT_EQ(text(v), "");
  sub_close(1, 1);

  std::string big(40000, 'q');
  // A string of 32768 bytes or more does not fit 15 bits and takes an eight-byte header, so 40000
  // + 8 fills this record exactly and one more byte raises 59.
  ASSERT_EQ(open("b", OPEN_RANDOM, 1, 0, 0, 40008, 1), 0);
  sub_put2(1, 1, byte_element((uint64)(uptrszint)big.data(), 40000, &e), 1);
  sub_get2(1, 1, v, 1);
  EXPECT_EQ(text(v), big);
  sub_put2(1, 1, byte_element((uint64)(uptrszint)big.data(), 40001, &e), 1);
  EXPECT_EQ(take_error(), 59);
  sub_close(1, 1);
  // The first two bytes hold the low 15 bits of the length with the top bit set as a marker, the
  // other six the rest: 0x9c40 gives 7232, and 1 * 32768 + 7232 = 40000.
  EXPECT_EQ(read_file("b").substr(0, 8), std::string("\x40\x9c\x01\x00\x00\x00\x00\x00", 8));

  // The header claims 20 bytes where the record has room for 14. The read must fail without moving
  // the position or changing the variable.
  write_file("bad", std::string("\x14\x00", 2) + std::string(14, 'x'));
  ASSERT_EQ(open("bad", OPEN_RANDOM, 1, 0, 0, 16, 1), 0);
  vxs *keep = variable("keep");
  sub_get2(1, 0, keep, 0);
  EXPECT_EQ(take_error(), 59);
  EXPECT_EQ(record(1).position, 0);
  EXPECT_EQ(text(keep), "keep");
}

TEST_F(GetPutTest, FieldBuffers) {
  ASSERT_EQ(open("f", OPEN_RANDOM, 1, 0, 0, 20, 1), 0);
  vxs *a = variable("old"), *b = variable(""), *c = variable("");
  // field_new starts a layout at offset 0 and each field_add takes the next bytes: a covers 0 to 4
  // and b 5 to 19. Bound strings show the record buffer itself, so the old text of a gives way to
  // zeros.
  field_new(1);
  field_add(a, 5);
  field_add(b, 15);
  EXPECT_EQ(text(a), std::string(5, '\0'));
  EXPECT_EQ(text(b), std::string(15, '\0'));
  sub_lset(a, temp("xy"));
  EXPECT_EQ(text(a), "xy   ");
  EXPECT_EQ(std::string((char *)record(1).record_buffer, 5), "xy   ");
  EXPECT_EQ(text(b), std::string(15, '\0'));
  // A second layout starts at offset 0 again and leaves the first one bound, so c overlaps both a
  // and b.
  field_new(1);
  field_add(c, 20);
  sub_lset(a, temp("hello"));
  EXPECT_EQ(text(c).substr(0, 5), "hello");
  sub_rset(b, temp("end"));
  EXPECT_EQ(text(c), "hello" + std::string(12, ' ') + "end");
  // PUT writes the whole buffer as record 2, so the file is 2 * 20 bytes long.
  field_put(1, 2, 1);
  EXPECT_EQ(func_lof(1), 40);
  field_get(1, 3, 1);  // beyond the end
  EXPECT_EQ(text(c), std::string(20, '\0'));
  field_get(1, 2, 1);
  EXPECT_EQ(text(a), "hello");
  // Freeing one bound string keeps the others in order.
  vxs_free(b);
  EXPECT_EQ(record(1).field_list_count, 2);
  EXPECT_EQ(record(1).field_list[0], a);
  EXPECT_EQ(record(1).field_list[1], c);
  EXPECT_EQ(take_error(), 0);
  // A new opening under the same number leaves old bindings stale.
  sub_close(1, 1);
  ASSERT_EQ(open("f2", OPEN_RANDOM, 1, 0, 0, 20, 1), 0);
  // LSET on the stale string drops its link and must not write into the buffer of the new opening.
  sub_lset(a, temp("zz"));
  EXPECT_EQ(a->field_link, nullptr);
  EXPECT_EQ(std::string((char *)record(1).record_buffer, 20), std::string(20, '\0'));
}

TEST_F(GetPutTest, FieldErrors) {
  ASSERT_EQ(open("f", OPEN_RANDOM, 1, 0, 0, 20, 1), 0);
  vxs *a = variable(""), *b = variable("");
  field_new(1);
  field_add(a, 10);
  // 10 + 11 exceeds the 20-byte record. Only the field that does not fit is refused; a stays
  // bound.
  field_add(b, 11);
  EXPECT_EQ(take_error(), 50);
  EXPECT_NE(a->field_link, nullptr);
  EXPECT_EQ(b->field_link, nullptr);
  ASSERT_EQ(open("d", OPEN_RANDOM, 2), 0);
  field_new(2);
  // Without LEN a RANDOM record is 128 bytes, so 128 fits and 129 does not.
  field_add(b, 128);
  EXPECT_EQ(take_error(), 0);
  field_new(2);
  field_add(b, 129);
  EXPECT_EQ(take_error(), 50);
  ASSERT_EQ(open("x", OPEN_BINARY, 3), 0);
  vxs *c = variable("c");
  field_new(3);
  EXPECT_EQ(take_error(), 54);
  // After a failed field_new the adds do nothing and raise nothing, so one statement reports one
  // error.
  field_add(c, 1);
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(c->field_link, nullptr);
  field_new(4);
  EXPECT_EQ(take_error(), 52);
  field_new(1);
  field_add(c, -1);
  EXPECT_EQ(take_error(), 5);
  field_get(1, 0, 1);
  EXPECT_EQ(take_error(), 63);
  field_get(3, 1, 1);
  EXPECT_EQ(take_error(), 54);
}

TEST_F(GetPutTest, BsaveAndBload) {
  sub_defseg(0xB800, 1);
  for (int i = 0; i < 65536; i++) defseg_pointer[i] = (uint8)(i * 7);
  file_bsave_bytes((const uint8 *)"all.bsv", 7, 0, 65536);
  ASSERT_EQ(take_error(), 0);
  std::string f = read_file("all.bsv");
  ASSERT_EQ(f.size(), 7u + 65536u);
  // The header is 0xfd, then segment, offset and length as little-endian 16-bit values. A length
  // of 65536 wraps to 0 there.
  EXPECT_EQ(f.substr(0, 7), std::string("\xfd\x00\xb8\x00\x00\x00\x00", 7));
  for (int i = 0; i < 65536; i++) defseg_pointer[i] = 0;
  // Memory is cleared and the segment changed first, so the data can return to B800 only through
  // the address in the header.
  sub_defseg(0, 1);
  file_bload_bytes((const uint8 *)"all.bsv", 7, 0, 0);  // back to B800:0000
  ASSERT_EQ(take_error(), 0);
  EXPECT_EQ(cmem[0xB8000 + 1000], (uint8)(1000 * 7));
  sub_defseg(0x2000, 1);
  // A length of -1 is taken modulo 65536, which gives 65535 bytes.
  file_bsave_bytes((const uint8 *)"m1.bsv", 6, 16, -1);
  EXPECT_EQ(read_file("m1.bsv").size(), 7u + 65535u);
  file_bsave_bytes((const uint8 *)"x", 1, 70000, 1);
  EXPECT_EQ(take_error(), 6);
  write_file("nofd", "abcdefgh");
  file_bload_bytes((const uint8 *)"nofd", 4, 0, 0);
  EXPECT_EQ(take_error(), 54);
  file_bload_bytes((const uint8 *)"missing", 7, 0, 0);
  EXPECT_EQ(take_error(), 53);
  // A header that points past the end of emulated memory is refused.
  write_file("far", std::string("\xfd\xff\xff\xf0\xff\x00\x10", 7) + std::string(4096, 'z'));
  file_bload_bytes((const uint8 *)"far", 3, 0, 0);
  EXPECT_EQ(take_error(), 5);
  sub_defseg(0xFFFF, 1);
  file_bsave_bytes((const uint8 *)"far2", 4, 65535, 65536);
  EXPECT_EQ(take_error(), 5);
  // The segment is global and IoTest does not reset it, so the test must.
  sub_defseg(0, 0);
}
