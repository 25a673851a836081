// Helpers shared by the files of the expression compiler; not part of its public face.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "compiler/expr/expr.h"
#include "compiler/decl/decl.h"

// Writes one line to the debug trace while debugmode is set.
void debugtrace(const std::string &line);
// A trace line followed by a count in the next 14-column print zone, as PRINT # writes it.
std::string printzone(const std::string &line, int64 n);

// What fixoperationorder gives: the bracketed element list and its layout, which the
// levels of one expression write in turn.
struct GroupOutput {
  std::string out, layout;
};
// The working passes of fixoperationorder after the grouping (identification.cpp): the
// identification of one level's elements (their layout entries), and the build, which
// writes the level and its layout to o and leaves each bracket part [from, to) of el
// to part, which writes the part's.
Elements identifyitems(Elements &el);
void buildlevel(const Elements &el, const Elements &lay, GroupOutput &o,
                const std::function<void(size_t, size_t)> &part);
// Both for one level, each part through orderlevel.
GroupOutput identifyandbuild(Elements &el);
// fixoperationorder of one level: the whole expression, or a bracket part of it.
GroupOutput orderlevel(Elements el);
// The grouping of a whole expression in one pass (operation_levels.cpp), for a list
// that groupsinonepass takes: no brackets but balanced parentheses, no "^" before a
// negation; groupinonepass does what fixoperationorder's levels do, without the trace.
bool groupsinonepass(const Elements &el);
GroupOutput groupinonepass(Elements &el);
// True for the typed text of an &-literal that the tokeniser made negative.
bool isnegativeampliteral(const std::string &typed);

// A floating CONST value as a literal element of the floating type typ.
std::string floatliteral(long double v, int32 typ);
