// The checks that _SNDOPEN makes of a sound file before the mixer's decoder sees
// it, one per format (sound_file_check.cpp chooses which, as the mixer does).
// Each is false when the file would make its decoder read or write past its
// data, loop, or claim memory for a sound the file does not hold. whole: the file
// is loaded and converted at once; otherwise it is streamed.
#pragma once
#include "runtime/base/types.h"
#include "runtime/io/media_file.h"

// Rates the device conversion handles; the decoders fault outside them.
bool sound_rate_fits(uint64 rate);
// Whether a sound of decoded bytes in samples of bits, converted to the device
// format in one buffer, stays within the size the mixer keeps.
bool sound_converted_fits(uint64 decoded, uint64 rate, uint32 bits, uint32 channels);

bool wav_fits(const media_file &f, bool whole);
bool aiff_fits(const media_file &f, bool whole);  // AIFF, and 8SVX loaded whole
bool voc_fits(const media_file &f);
bool mpeg_fits(const media_file &f);
bool flac_fits(const media_file &f, bool whole);
bool ogg_fits(const media_file &f, bool whole);
bool midi_fits(const media_file &f);
bool mod_fits(const media_file &f);
