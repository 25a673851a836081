// Small good picture files of each format that _LOADIMAGE's decoder reads, made
// byte by byte for the loader's tests: their pixels follow simple patterns, and
// each file holds exactly what its header says.
#pragma once
#include <cstdint>
#include <string>

std::string png_file(uint32_t width, uint32_t height, int colour_type);       // 2 RGB, 3 paletted
std::string gif_file(uint32_t width, uint32_t height, bool interlaced);       // 16 colours
std::string bmp_file(uint32_t width, uint32_t height, int bits);              // 1, 4, 8 (paletted), 24, 32
std::string pcx_file(uint32_t width, uint32_t height, int planes, int bits);  // run-length coded
std::string pnm_file(int kind, uint32_t width, uint32_t height);              // P1 to P6
std::string xpm_file(uint32_t width, uint32_t height);                        // 3 colours, one transparent
std::string tga_file(uint32_t width, uint32_t height, int type);              // 1 colour-mapped, 2 true-colour, 10 RLE
std::string lbm_file(uint32_t width, uint32_t height, bool packed);           // 4 planes, ByteRun1 when packed
std::string jpeg_file(uint32_t width, uint32_t height);                       // grey, every block flat
std::string tiff_file(uint32_t width, uint32_t height);                       // RGB in one strip
