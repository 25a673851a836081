// The checks that _LOADIMAGE makes of a picture file before SDL_image decodes
// it, one per format (image_file_check.cpp chooses which by the file's first
// bytes, as the decoder does). Each is false when the file would make its
// decoder read or write past its data, loop, or claim memory for a picture the
// file does not hold.
#pragma once
#include "runtime/base/types.h"
#include "runtime/io/io.h"

bool image_size_fits(uint64 width, uint64 height);

bool png_fits(const media_file &f);
bool gif_fits(const media_file &f);
bool bmp_fits(const media_file &f);
bool pcx_fits(const media_file &f);
bool pnm_fits(const media_file &f);
bool xpm_fits(const media_file &f);
bool tga_fits(const media_file &f);
bool lbm_fits(const media_file &f);
bool jpeg_fits(const media_file &f);
bool tiff_fits(const media_file &f);
bool webp_fits(const media_file &f);

// Bytes read in order from an offset through a buffer, for the checks that walk
// run-length coded data to its end.
class media_stream {
 public:
  media_stream(const media_file &f, uint64 at) : f_(f), at_(at) {}
  // The next byte; false at the end of the file.
  bool next(uint32 *b) {
    if (pos_ == have_) {
      uint64 left = f_.size() > at_ ? f_.size() - at_ : 0;
      have_ = left < sizeof buf_ ? (uint32)left : (uint32)sizeof buf_;
      pos_ = 0;
      if (!have_ || !f_.read(at_, buf_, have_)) return false;
      at_ += have_;
    }
    *b = buf_[pos_++];
    return true;
  }
  // Past n bytes; false when the file ends first.
  bool skip(uint64 n) {
    uint64 buffered = have_ - pos_;
    if (n <= buffered) return pos_ += (uint32)n, true;
    at_ += n - buffered, pos_ = have_ = 0;
    return at_ <= f_.size();
  }

 private:
  const media_file &f_;
  uint64 at_;
  uint8 buf_[65536];
  uint32 pos_ = 0, have_ = 0;
};
