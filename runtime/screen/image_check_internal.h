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
