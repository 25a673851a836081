// The Huffman layer: the exact layers of the worked examples (tie order, the added
// leaf of single-valued data, the node table, the bit order) and damaged layers.
#include <gtest/gtest.h>
#include "update/update.h"
#include "hexbytes.h"

namespace {

TEST(HuffmanLayer, WorkedExamples) {
  struct {
    std::string in, layer;
  } rows[] = {
      {"abc", "02 05 00 00 00 03 40 00 00 10 06 00 20 06 00 30 06 01 20 00 0D"},
      {"aaaa", "02 04 00 00 00 02 10 00 00 10 06 00 00 00 0F"},
      // The run-length layer of "aaaaaaab": 11 nodes, 18 bits; byte 0's leaf is 00 00 00.
      {hexbytes("01 02 61 03 00 00 62"),
       "02 12 00 00 00 09 A0 00 00 00 00 00 10 00 00 20 00 00 30 00 00 10 06 00 20 06 02 30 00 04 50 00 06 10 "
       "00 07 80 00 E9 A7 00"},
      // Four equal weights: 2-bit codes that end on byte boundaries.
      {"abcdabcd", "02 10 00 00 00 05 60 00 00 10 06 00 20 06 00 30 06 00 40 06 01 20 00 03 40 00 D8 D8"},
      // One value, and that value 0: both leaves stand for byte 0.
      {std::string(3, '\0'), "02 03 00 00 00 02 10 00 00 00 00 00 00 00 07"},
      {"", "02 00 00 00 00"},
  };
  for (auto &r : rows) {
    std::string layer = compress_2_huff(r.in);
    EXPECT_EQ(showhex(layer), r.layer) << showhex(r.in);
    std::string back = "left over";
    if (r.in.empty()) {
      // The empty layer has no code to end on; the stack never makes one.
      EXPECT_EQ(decompress_2_huff(layer, back), UNPACK_TRUNCATED);
      EXPECT_EQ(back, "");
    } else {
      EXPECT_EQ(decompress_2_huff(layer, back), UNPACK_OK) << r.layer;
      EXPECT_EQ(back, r.in) << r.layer;
    }
  }
}

TEST(HuffmanLayer, SkewedCodesCrossByteBoundaries) {
  // Weights of a Fibonacci row give codes from 1 to 20 bits long.
  std::string data;
  size_t a = 1, b = 1;
  for (int c = 0; c < 21; c++) {
    data += std::string(a, (char)(200 + c));
    size_t next = a + b;
    a = b;
    b = next;
  }
  std::string layer = compress_2_huff(data), back;
  EXPECT_EQ(decompress_2_huff(layer, back), UNPACK_OK);
  EXPECT_EQ(back, data);
}

std::string withnodes(size_t nodes) {
  std::string layer = hexbytes("02 01 00 00 00");
  layer += std::string(3 * nodes, '\0');
  return layer + std::string(1, '\0');
}

TEST(HuffmanLayer, DamagedLayersGiveAStatus) {
  std::string abc = "02 05 00 00 00 03 40 00 00 10 06 00 20 06 00 30 06 01 20 00 0D";
  struct {
    std::string layer;
    UnpackStatus status;
    std::string content;
  } rows[] = {
      {"", UNPACK_EMPTY, ""},
      {"01 00", UNPACK_UNKNOWN_LAYER, ""},
      {"02 05 00", UNPACK_TRUNCATED, ""},
      {"02 05 00 00 00", UNPACK_TRUNCATED, ""},                              // the stream is missing
      {"02 00 00 00 00 03 40 00", UNPACK_TRUNCATED, ""},                     // no bits
      {"02 FF FF FF FF 00 00", UNPACK_TRUNCATED, ""},                        // the stream is far shorter than its count
      {"02 08 00 00 00 FF", UNPACK_DAMAGED, ""},                             // no node table
      {"02 01 00 00 00 05 60 00 01", UNPACK_DAMAGED, ""},                    // a child past the table
      {"02 01 00 00 00 01 20 00 00 00 10 00 10 06 00", UNPACK_DAMAGED, ""},  // a leaf for value 256
      {"02 10 00 00 00 01 00 00 00 10 06 FF FF", UNPACK_DAMAGED, ""},        // the root leads back to itself
      {"02 03" + abc.substr(5), UNPACK_DAMAGED, ""},                         // the count ends inside a code
      {"02 04" + abc.substr(5), UNPACK_OK, "ab"},                            // ... or on a leaf
      {abc, UNPACK_OK, "abc"},
  };
  for (auto &r : rows) {
    std::string out = "left over";
    EXPECT_EQ(decompress_2_huff(hexbytes(r.layer), out), r.status) << r.layer;
    EXPECT_EQ(out, r.content) << r.layer;
  }
  std::string out;
  EXPECT_EQ(decompress_2_huff(withnodes(1002), out), UNPACK_DAMAGED);
  // 1,001 records still fit: the all-zero root is a leaf for byte 0.
  EXPECT_EQ(decompress_2_huff(withnodes(1001), out), UNPACK_OK);
  EXPECT_EQ(out, std::string(1, '\0'));
  EXPECT_EQ(decompress_2_huff(hexbytes(abc), out, 2), UNPACK_TOO_LARGE);
  EXPECT_EQ(decompress_2_huff(hexbytes(abc), out, 3), UNPACK_OK);
}

}  // namespace
