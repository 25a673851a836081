// The run-length layer: the exact bytes of the encoder, the gap and length-code
// forms at their thresholds, and the decoder reading them back.
#include <gtest/gtest.h>
#include "update/update.h"
#include "hexbytes.h"

namespace {

std::string zeroplus(const std::string &data) { return std::string(1, '\0') + data; }

// n bytes with no stretch of two equal bytes, none of them equal to avoid.
std::string literals(size_t n, char avoid = 'x') {
  std::string s;
  for (size_t i = 0; s.size() < n; i++) {
    char c = (char)('a' + i % 3);
    if (c != avoid) s.push_back(c);
  }
  return s;
}

std::string unpackrle(const std::string &layer) {
  std::string out;
  EXPECT_EQ(decompress_1_rle(layer, out), UNPACK_OK);
  return out;
}

TEST(RunLengthLayer, WorkedExamples) {
  struct {
    std::string in, layer;
  } rows[] = {
      {zeroplus("aaaaaaab"), "01 02 61 03 00 00 62"},
      {zeroplus("abbbbccc"), "01 03 62 00 00 00 61 63 63 63"},
      {zeroplus("abc"), "01 00 00 61 62 63"},
      {zeroplus(std::string(300, 'a')), "01 02 61 FF 28 01 00 00"},
      {zeroplus(std::string(70000, 'a')), "01 02 61 FF FF FF 6C 11 01 00 00 00"},
      {zeroplus("aaaa"), "01 02 61 00 00 00"},
      {zeroplus("aaa"), "01 00 00 61 61 61"},
      {"", "01 00"},
      // Runs may stand at the very start and the very end.
      {"\x01\x01\x01\x01\x01", "01 01 01 01 00"},
      {"ab" + std::string(4, '\0') + "cd" + std::string(6, 'e'), "01 03 00 00 03 65 02 00 61 62 63 64"},
  };
  for (auto &r : rows) {
    std::string layer = compress_1_rle(r.in);
    EXPECT_EQ(showhex(layer), r.layer) << showhex(r.in).substr(0, 40);
    EXPECT_EQ(unpackrle(layer), r.in) << r.layer;
  }
}

TEST(RunLengthLayer, LengthCodeForms) {
  struct {
    size_t run;
    std::string code;
  } rows[] = {
      {4, "00"},
      {258, "FE"},
      {259, "FF FF 00"},
      {65538, "FF FE FF"},
      {65539, "FF FF FF FF FF 00 00"},
      {16777220, "FF FF FF 00 00 00 01"},
  };
  for (auto &r : rows) {
    std::string layer = compress_1_rle(std::string(r.run, 'z'));
    EXPECT_EQ(showhex(layer), "01 01 7A " + r.code + " 00") << r.run;
    EXPECT_EQ(unpackrle(layer), std::string(r.run, 'z')) << r.run;
  }
}

// Longer gap numbers need longer stretches before a run pays; each case checks the
// stretch one byte too short stays literal and the shortest coded one gets the
// gap number in its shortest form.
TEST(RunLengthLayer, GapThresholds) {
  struct {
    size_t before;
    size_t shortest;
    std::string gap;
  } rows[] = {
      {0, 4, "01"},        {126, 4, "7F"},         {127, 5, "80 01"},        {201, 5, "CA 01"},
      {16382, 5, "FF 7F"}, {16383, 6, "80 80 01"}, {2097150, 6, "FF FF 7F"}, {2097151, 7, "80 80 80 01"},
  };
  for (auto &r : rows) {
    std::string head = literals(r.before);
    std::string shorter = head + std::string(r.shortest - 1, 'x');
    std::string layer = compress_1_rle(shorter);
    EXPECT_EQ(showhex(layer.substr(0, 2)), "01 00") << r.before;
    EXPECT_EQ(layer.size(), shorter.size() + 2);
    std::string coded = head + std::string(r.shortest, 'x') + "yz";
    layer = compress_1_rle(coded);
    std::string record = hexbytes(r.gap) + "x" + std::string(1, (char)(r.shortest - 4));
    EXPECT_EQ(showhex(layer.substr(1, record.size() + 1)), showhex(record + std::string(1, '\0'))) << r.before;
    EXPECT_EQ(layer.size(), 1 + record.size() + 1 + r.before + 2);
    EXPECT_EQ(unpackrle(layer), coded) << r.before;
  }
}

TEST(RunLengthLayer, StackedRunsAndLiteralsReadBack) {
  // Runs right after runs (gap 1), runs after long literal stretches with
  // 4-byte gap numbers, and literal stretches of three equal bytes between them.
  std::string data = std::string(5, 'p') + std::string(9, 'q') + literals(2200000, 'r') + std::string(7, 'r') + "sss" +
                     std::string(300, 't') + literals(5) + std::string(3, 'u');
  std::string layer = compress_1_rle(data);
  EXPECT_LT(layer.size(), data.size());
  EXPECT_EQ(unpackrle(layer), data);
}

TEST(RunLengthLayer, DamagedLayersGiveAStatus) {
  std::string out = "left over";
  struct {
    std::string layer;
    UnpackStatus status;
    std::string content;
  } rows[] = {
      {"", UNPACK_EMPTY, ""},
      {"02 00", UNPACK_UNKNOWN_LAYER, ""},
      {"01", UNPACK_TRUNCATED, ""},              // no end marker
      {"01 02 61", UNPACK_TRUNCATED, ""},        // no length code
      {"01 02 61 FF 05", UNPACK_TRUNCATED, ""},  // 3-byte code cut short
      {"01 02 61 FF FF FF 01 02", UNPACK_TRUNCATED, ""},
      {"01 81 81 81", UNPACK_TRUNCATED, ""},  // gap number cut short
      // A 4-byte gap number ends at its fourth byte whatever its bit 7 says.
      {"01 81 80 80 80 61 00 00", UNPACK_OK, std::string(4, 'a')},
      // Gaps that count more literal bytes than the layer holds stop at its end.
      {"01 05 61 00 00 62", UNPACK_OK, "baaaa"},
      // A longer form of the gap number 0 is an end marker as well.
      {"01 80 00 63", UNPACK_OK, "c"},
      // Runs of 4 GB and a sum past any size are refused before anything is made.
      {"01 01 61 FF FF FF FF FF FF FF 00", UNPACK_TOO_LARGE, ""},
  };
  for (auto &r : rows) {
    out = "left over";
    EXPECT_EQ(decompress_1_rle(hexbytes(r.layer), out), r.status) << r.layer;
    EXPECT_EQ(out, r.content) << r.layer;
  }
  EXPECT_EQ(decompress_1_rle(hexbytes("01 01 61 FC 00"), out, 255), UNPACK_TOO_LARGE);
  EXPECT_EQ(decompress_1_rle(hexbytes("01 01 61 FC 00"), out, 256), UNPACK_OK);
  EXPECT_EQ(decompress_1_rle(hexbytes("01 01 61 FC 00 62"), out, 256), UNPACK_TOO_LARGE);
}

}  // namespace
