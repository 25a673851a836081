// Element lists: the tokens of a source line joined by the element separator;
// and the separators of every text that carries elements joined (element lists,
// and layouts as text, which the debug trace shows).
#pragma once
#include <string>
#include <vector>
#include "compiler/source/tokens.h"
#include "runtime/base/types.h"

// The separators: the element separator between two elements, which is also a
// layout's blank in its text, and the character of a layout's join: CR and LF,
// or CHR$(250) and CHR$(249) in the debug form, where the trace shows them.
// The form is chosen at start-up (setseparators) and kept for the process.
void setseparatorform(bool debug);
const std::string &elementseparator();
// The character of a layout's blank (the element separator) or of its join.
char layoutseparator(bool blank);

int32 elementcount(const std::string &list);
// The elements of a list, in one walk, and back.
std::vector<std::string> elementsof(const std::string &list);
std::string elementlist(const std::vector<std::string> &elements);
// The tokens' texts as one element list.
std::string elementlist(const std::vector<Token> &tokens);
// Tokens first to last (from 1; last clipped to the end) as an element list, as
// written or in upper case; "" when first is below 1 or last before first.
std::string elementlist(const std::vector<Token> &tokens, int32 first, int32 last, bool upper);
// The tokens of an element list, their kinds read from their texts.
std::vector<Token> elementtokens(const std::string &list);
// The element list upper-cased except for its string-literal elements.
std::string ucaseunquoted(const std::string &list);
// Blanks in place of element separators, so element lists read like plain text.
std::string separatorsasblanks(const std::string &list);
