// The line tokeniser: one source line into an element list.
#pragma once
#include <string>

// Returns the element list of the line ("" when it holds no element). The argument
// is left holding the scan text of the last physical line read (upper case, with
// two guard blanks). Also sets commentlayout, the metacommand requests, the DATA
// bytes and linecontinued; compile errors throw CompileError.
std::string lineformat(std::string &line);
