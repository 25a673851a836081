// Lexical tests on single tokens and names.
#pragma once
#include <string>
#include "runtime/base/types.h"

int32 isdecimaltext(const std::string &text);      // 1 or 0
int32 isunsignedtext(const std::string &text);     // -1 or 0
int32 isvalididentifier(const std::string &text);  // 1 or 0
// A name holds its dots as written ("my.sub"); a C++ identifier cannot, so each
// dot becomes __ASCII_CHR_046__ there. Every C++ name made from a name goes
// through cppname, and the name hash compares names in this form, so that a.b and
// a__ASCII_CHR_046__b are one name.
std::string cppname(const std::string &name);
// 1 or 0: at most 40 characters, a dot (or its C++ form) counting as one; the
// characters of the C++ form obey the rules of identifiers.
int32 isvalidname(const std::string &name);

// The value of a text of decimal digits, saturated at the largest uint64.
uint64 digitsvalue(const std::string &digits);
