// Element lists: the tokens of a source line joined by compiler.elementseparator.
#pragma once
#include <string>
#include <vector>
#include "compiler/source/tokens.h"
#include "runtime/base/types.h"

int32 elementcount(const std::string &list);
std::string elementat(const std::string &list, int32 i);
// As elementat, but a separator between double quotes does not end an element.
std::string elementatquoted(const std::string &list, int32 i);
std::string elementrange(const std::string &list, int32 i1, int32 i2);
void insertelement(std::string &list, int32 i, const std::string &element);  // after element i
void removeelements(std::string &list, int32 first, int32 last, int32 blank);
int32 argumentcount(const std::string &list);
// The elements of a list, in one walk, and back.
std::vector<std::string> elementsof(const std::string &list);
std::string elementlist(const std::vector<std::string> &elements);
// The tokens' texts as one element list.
std::string elementlist(const std::vector<Token> &tokens);
// The element list upper-cased except for its string-literal elements.
std::string ucaseunquoted(const std::string &list);
// Blanks in place of element separators, so element lists read like plain text.
std::string separatorsasblanks(const std::string &list);
