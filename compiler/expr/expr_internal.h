// Helpers shared by the files of the expression compiler; not part of its public face.
#pragma once
#include <string>
#include <vector>
#include "compiler/expr/expr.h"
#include "compiler/decl/decl.h"

typedef std::vector<std::string> Elements;

// An element list as a vector of elements and back (elementseparator between them).
Elements splitelements(const std::string &list);
std::string joinelements(const Elements &el);

// Writes one line to the debug trace while debugmode is set.
void debugtrace(const std::string &line);
// A trace line followed by a count in the next 14-column print zone, as PRINT # writes it.
std::string printzone(const std::string &line, int64 n);

// The working passes of fixoperationorder after the grouping (identification.cpp).
std::string identifyandbuild(Elements &el, std::string &layout);
// True for the typed text of an &-literal that the tokeniser made negative.
bool isnegativeampliteral(const std::string &typed);

// A floating CONST value as a literal element of the floating type typ.
std::string floatliteral(long double v, int32 typ);
