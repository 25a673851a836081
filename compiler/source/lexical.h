// Lexical tests on single tokens and names.
#pragma once
#include <string>
#include "runtime/base/types.h"

int32 isdecimaltext(const std::string &text);      // 1 or 0
int32 isunsignedtext(const std::string &text);     // -1 or 0
int32 isvalididentifier(const std::string &text);  // 1 or 0
int32 isvalidname(const std::string &name);        // 1 or 0

// The value of a text of decimal digits, saturated at the largest uint64.
uint64 digitsvalue(const std::string &digits);
