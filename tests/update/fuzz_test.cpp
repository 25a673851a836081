// Mutated compressed files: every decoder gives a status, stays within its limit
// and never reads or writes past a buffer (the sanitizer build checks the last).
#include <gtest/gtest.h>
#include <random>
#include "update/update.h"

namespace {

std::string mutate(std::mt19937 &rng, std::string s) {
  int steps = 1 + (int)(rng() % 4);
  for (int i = 0; i < steps; i++) {
    size_t at = s.empty() ? 0 : rng() % s.size();
    switch (rng() % 7) {
      case 0:
        if (!s.empty()) s[at] ^= (char)(1 << (rng() % 8));
        break;
      case 1:
        if (!s.empty()) s[at] = (char)rng();
        break;
      case 2:
        if (!s.empty()) s[at] = (char)(rng() % 2 ? 0 : 255);
        break;
      case 3: s.resize(at); break;
      case 4: s.insert(at, std::string(1 + rng() % 8, (char)rng())); break;
      case 5: s.insert(at, s.substr(rng() % (s.size() + 1), rng() % 16)); break;
      case 6:
        if (s.size() > 4)
          for (int k = 1; k <= 4; k++) s[k] = (char)rng();
        break;  // the bit count
    }
  }
  return s;
}

TEST(DecoderFuzz, MutatedFilesGiveAStatus) {
  std::mt19937 rng(4401);
  std::vector<std::string> seeds;
  for (std::string data : {std::string(), std::string("aaaaaaab"), std::string(3000, 'q') + "tail",
                           std::string("The quick brown fox jumps over the lazy dog. 0123456789")}) {
    seeds.push_back(compress(data));
  }
  std::string mixed;
  for (int i = 0; i < 2000; i++) mixed += std::string(1 + rng() % 6, (char)(rng() % 7));
  seeds.push_back(compress(mixed));
  seeds.push_back(compress_1_rle(std::string(1, '\0') + mixed));

  const uint64 limit = 1 << 16;
  int accepted = 0;
  for (int i = 0; i < 10000; i++) {
    std::string bad = mutate(rng, seeds[i % seeds.size()]), out;
    UnpackStatus s = decompress(bad, out, limit);
    ASSERT_GE(s, UNPACK_OK);
    ASSERT_LE(s, UNPACK_TOO_LARGE);
    ASSERT_LE(out.size(), limit);
    if (s == UNPACK_OK) {
      accepted++;
    } else {
      ASSERT_TRUE(out.empty());
    }
    // Each layer decoder on its own, whatever the type byte said.
    if (!bad.empty()) {
      for (char type : {'\x01', '\x02'}) {
        bad[0] = type;
        s = type == 1 ? decompress_1_rle(bad, out, limit) : decompress_2_huff(bad, out, limit);
        ASSERT_LE(out.size(), limit);
      }
    }
  }
  // Some mutations keep the file readable, so the decoding paths past the checks ran too.
  EXPECT_GT(accepted, 0);
}

}  // namespace
