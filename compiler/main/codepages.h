// Code-page tables: for 27 code pages the Unicode code point of every byte value,
// as the editor and its Language dialog read them (codepagename, codepagedata).
#pragma once
#include "runtime/base/types.h"

constexpr int32 CODEPAGECOUNT = 27;
extern const char *const codepagekeys[CODEPAGECOUNT];
extern const uint16 codepagepoints[CODEPAGECOUNT][256];

// Fills compiler.mainmodule.codepagename(1 to 27) and codepagedata(1 to 27): 256 entries of
// 8 upper-case hexadecimal digits each.
void fillcodepagetables();
