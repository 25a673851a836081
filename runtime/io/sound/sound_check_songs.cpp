// The checks of songs: Standard MIDI files and tracker modules.
#include <cstring>
#include "runtime/io/sound/sound_check_internal.h"

// Standard MIDI: the MThd header (format 0 to 2, at least one track, a time
// division), then each track's chunk inside the file; a RIFF RMID file wraps
// the same in its data chunk.
bool midi_fits(const media_file &f) {
  char id[4];
  uint64 start = 0;
  if (f.read(0, id, 4) && !memcmp(id, "RIFF", 4)) start = 20;
  if (!f.read(start, id, 4) || memcmp(id, "MThd", 4)) return false;
  uint64 length = f.be32(start + 4);
  uint32 format = f.be16(start + 8), tracks = f.be16(start + 10), division = f.be16(start + 12);
  if (length < 6 || !f.fits(start + 8, length) || format > 2 || !tracks || !division) return false;
  uint64 at = start + 8 + length;
  for (uint32 found = 0; found < tracks;) {
    if (!f.read(at, id, 4) || !f.fits(at, 8)) return false;
    uint64 size = f.be32(at + 4);
    if (!f.fits(at + 8, size)) return false;
    if (!memcmp(id, "MTrk", 4)) found++;
    at += 8 + size;
  }
  return true;
}

// A 31-sample tracker module, known by the mark after its order table that
// names its channels: the song's orders, the patterns they name (64 rows of
// four bytes a channel) and the samples' bytes lie inside the file. Modules of
// other kinds are left to their decoder.
bool mod_fits(const media_file &f) {
  char mark[4];
  if (!f.read(1080, mark, 4)) return true;
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  uint32 channels = 0;
  if (!memcmp(mark, "M.K.", 4) || !memcmp(mark, "M!K!", 4) || !memcmp(mark, "FLT4", 4)) channels = 4;
  else if (!memcmp(mark, "FLT8", 4) || !memcmp(mark, "CD81", 4) || !memcmp(mark, "OKTA", 4)) channels = 8;
  else if (digit(mark[0]) && !memcmp(mark + 1, "CHN", 3)) channels = mark[0] - '0';
  else if (digit(mark[0]) && digit(mark[1]) && !memcmp(mark + 2, "CH", 2))
    channels = (mark[0] - '0') * 10 + mark[1] - '0';
  else return true;
  uint32 length = f.byte(950), patterns = 0;
  if (!channels || length < 1 || length > 128) return false;
  for (uint32 i = 0; i < 128; i++) {
    uint32 order = f.byte(952 + i);
    if (order >= 128) return false;
    patterns = order + 1 > patterns ? order + 1 : patterns;
  }
  uint64 bytes = 1084 + (uint64)patterns * 64 * channels * 4;
  for (uint32 s = 0; s < 31; s++) bytes += 2 * (uint64)f.be16(20 + 30 * s + 22);
  return bytes <= f.size();
}
