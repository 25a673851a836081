// Good sound files of every format the mixer takes, made byte by byte (Ogg
// Vorbis and FLAC by their encoders), for the loaders' tests.
#pragma once
#include <cstdint>
#include <string>

std::string wav_pcm(uint32_t channels, uint32_t rate, uint32_t bits, uint32_t frames);
// IMA and MS ADPCM in 256-byte blocks per channel.
std::string wav_ima(uint32_t channels, uint32_t blocks);
std::string wav_ms(uint32_t channels, uint32_t blocks);
// MPEG 1 layer III frames of silence at 128 kbit/s and 44,100 Hz (417 bytes each).
std::string mp3_frames(int n);
// A format-1 song: a tempo track, then a track of a few notes.
std::string midi_file();
std::string aiff_pcm(uint32_t channels, uint32_t rate, uint32_t bits, uint32_t frames);
// Amiga 8SVX: one octave of 8-bit samples.
std::string svx_file(uint32_t rate, uint32_t frames);
// Creative Voice: 8-bit mono in a block of type 1, or 16-bit stereo in type 9.
std::string voc_file(bool sixteen_bit_stereo, uint32_t frames);
std::string ogg_vorbis(uint32_t channels, uint32_t rate, uint32_t frames);
// The bytes with the CRC of each whole Ogg page made again (a damaged copy that
// the pages' CRCs do not give away).
std::string ogg_resealed(std::string bytes);
std::string flac_file(uint32_t channels, uint32_t rate, uint32_t bits, uint32_t frames);
// A four-channel ProTracker module: one pattern of notes on one sample.
std::string mod_file();
// A byte ramp: i * 7 at offset i.
std::string ramp(size_t n);
