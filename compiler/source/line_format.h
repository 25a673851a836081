// The line tokeniser: one source line into an element list.
#pragma once
#include <string>
#include "compiler/source/tokens.h"

// Returns the element list of the line ("" when it holds no element). The argument
// is left holding the scan text of the last physical line read (upper case, with
// two guard blanks). Also sets the line's commentlayout, the metacommand requests,
// the DATA bytes and whether the line continues; compile errors throw CompileError.
std::string lineformat(std::string &line);
// The same, the line's tokens, comment and continuation going into source.
void lineformat(std::string &line, SourceLine &source);
// The tokens of the line, its comment and its continuation, with the same side
// effects as lineformat but for commentlayout. A token's column counts in the
// text given (or in the continuation line it stands on).
SourceLine formatline(std::string &line);
