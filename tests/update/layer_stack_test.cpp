// The layer stack: the published form's exact bytes, other stacks of layers,
// refused input and round trips of many kinds of data.
#include <gtest/gtest.h>
#include <random>
#include "update/update.h"
#include "hexbytes.h"

namespace {

// Checks that decompress peels layers by their leading type byte until it meets a 0, then returns
// the bytes after it. The table tests go through unpack, which compares the status, requires empty
// output on failure and returns the data for a content check. The random round trips call compress
// and decompress directly.
std::string unpack(const std::string &packed, UnpackStatus want = UNPACK_OK, uint64 limit = UNPACK_LIMIT) {
  // Old content makes a decoder that leaves its output uncleared fail the check below.
  std::string data = "left over";
  EXPECT_EQ(decompress(packed, data, limit), want) << showhex(packed.substr(0, 24));
  if (want != UNPACK_OK) {
    EXPECT_EQ(data, "");
  }
  return data;
}

TEST(LayerStack, PublishedForm) {
  struct {
    std::string data, packed;
  } rows[] = {
      {"aaaaaaab", "02 12 00 00 00 09 A0 00 00 00 00 00 10 00 00 20 00 00 30 00 00 10 06 00 20 06 02 30 00 04 50 "
                   "00 06 10 00 07 80 00 E9 A7 00"},
      {"", "02 03 00 00 00 02 10 00 00 00 00 00 10 00 06"},
  };
  for (auto &r : rows) {
    EXPECT_EQ(showhex(compress(r.data)), r.packed);
    // Decodes the table's own bytes, so a matching change in encoder and decoder cannot pass
    // unnoticed.
    EXPECT_EQ(unpack(hexbytes(r.packed)), r.data);
  }
}

TEST(LayerStack, AnyStackDecodes) {
  std::string plain = std::string(1, '\0') + "data\x01\x02";
  std::string deep = plain;
  // Each round adds three layers, so nine must be peeled; UNPACK_MAX_LAYERS has to allow that.
  for (int i = 0; i < 3; i++) deep = compress_2_huff(compress_1_rle(compress_1_rle(deep)));
  std::string rows[] = {
      plain,
      compress_1_rle(plain),
      compress_2_huff(plain),
      compress_2_huff(compress_2_huff(plain)),
      compress_1_rle(compress_2_huff(compress_1_rle(plain))),
      deep,
  };
  for (auto &packed : rows) EXPECT_EQ(unpack(packed), "data\x01\x02");
}

TEST(LayerStack, RefusedInput) {
  std::string html = "<html><body>404 Not Found</body></html>" + std::string(1 << 20, ' ');
  std::string deep = std::string(1, '\0') + "x";
  // Builds exactly UNPACK_MAX_LAYERS layers, which must still decode; the table wraps the result
  // once more to cross the bound.
  for (int i = 0; i < UNPACK_MAX_LAYERS; i++) deep = compress_1_rle(deep);
  struct {
    std::string packed;
    UnpackStatus status;
  } rows[] = {
      {"", UNPACK_EMPTY},
      {html, UNPACK_UNKNOWN_LAYER},  // an error page instead of a file
      {"\x03", UNPACK_UNKNOWN_LAYER},
      {"\xFF\x00", UNPACK_UNKNOWN_LAYER},
      {compress_1_rle("\x07packed"), UNPACK_UNKNOWN_LAYER},  // an inner layer of no known type
      {hexbytes("01 00"), UNPACK_EMPTY},                     // a layer that holds nothing
      {compress_1_rle(deep), UNPACK_DAMAGED},                // one layer deeper than the bound
  };
  for (auto &r : rows) unpack(r.packed, r.status);
  EXPECT_EQ(unpack(deep), "x");

  std::string thousand = compress(std::string(1000, 'k') + "end");
  // The limit counts the 1,003 data bytes without the leading 0: 1,002 is refused and 1,003
  // passes.
  unpack(thousand, UNPACK_TOO_LARGE, 1002);
  EXPECT_EQ(unpack(thousand, UNPACK_OK, 1003).size(), 1003u);
}

// Data of many shapes: runs of every length class among literal stretches, small
// and full alphabets, and leading bytes 0, 1 and 2.
std::string randomdata(std::mt19937 &rng, size_t n) {
  std::string s;
  int alphabet = 1 + (int)(rng() % 256);
  while (s.size() < n) {
    uint32 pick = rng() % 10;
    // Six picks in ten give one byte, two give 1 to 8, one up to 399 and one up to 69,999; a run
    // of 0 just loops again.
    size_t run = pick < 6 ? 1 : pick < 8 ? 1 + rng() % 8 : pick < 9 ? rng() % 400 : rng() % 70000;
    // Cuts the last run so the result has exactly n bytes: with n at 300 and 290 present, a run of
    // 8,000 adds 10.
    s.append(std::min(run, n - s.size()), (char)(rng() % alphabet));
  }
  return s;
}

TEST(LayerStack, RoundTrips) {
  // The fixed seed makes the row index printed on failure enough to find the same input again.
  std::mt19937 rng(44);
  std::vector<std::string> rows = {"",
                                   "\x00",
                                   "\x01",
                                   "\x02",
                                   "z",
                                   std::string(5000, '\0'),
                                   std::string(9, '\xFF'),
                                   std::string("\x00\x01\x02\x00", 4)};
  std::string megabyte(1 << 20, '\0');
  for (char &c : megabyte) c = (char)rng();
  rows.push_back(megabyte);
  while (rows.size() < 1000) rows.push_back(randomdata(rng, rng() % 3 ? rng() % 300 : rng() % 40000));
  for (size_t i = 0; i < rows.size(); i++) {
    std::string packed = compress(rows[i]);
    ASSERT_EQ((uint8)packed[0], 2) << i;
    std::string back;
    ASSERT_EQ(decompress(packed, back), UNPACK_OK) << i;
    ASSERT_EQ(back, rows[i]) << i;
  }
}

}  // namespace
