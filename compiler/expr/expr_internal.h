// Helpers shared by the files of the expression compiler; not part of its public face.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "compiler/expr/expr.h"
#include "compiler/decl/decl.h"

// A stretch [from, to) of an expression's elements: a bracket level, a call's
// arguments, an argument, an array's indexes. match gives, for each "(" of the whole
// expression, the position of the ")" that closes it (-1 for none), so that a span
// steps over its groups and hands them down in place, never copied or scanned again.
struct Span {
  Elements *all = nullptr;
  const std::vector<int32> *match = nullptr;
  size_t from = 0, to = 0;
  size_t size() const { return to - from; }
  bool empty() const { return to == from; }
  std::string &operator[](size_t i) const { return (*all)[from + i]; }
  Span part(size_t a, size_t b) const { return Span{all, match, from + a, from + b}; }
  // The position of the ")" closing the "(" at i, or i itself for any other element.
  size_t after(size_t i) const {
    int32 m = (*match)[from + i];
    return m >= 0 && size_t(m) < to ? size_t(m) - from : i;
  }
  // The elements at [a, b), and all of them joined for the debug trace.
  Elements copy(size_t a, size_t b) const { return Elements(all->begin() + from + a, all->begin() + from + b); }
  std::string traced() const { return empty() ? std::string() : elementlist(copy(0, size())); }
};
// An expression's elements with their bracket table, and the span of them all.
class SpannedElements {
 public:
  explicit SpannedElements(Elements elements);
  Span whole() { return Span{&el, &match, 0, el.size()}; }

 private:
  Elements el;
  std::vector<int32> match;
};
// evaluate and evaluatetotyp over a span (whose elements a name may respell in place
// while it is tried with its default suffix).
std::string evaluate(const Span &el, int32 &typ);
std::string evaluatetotyp(const Span &el, int32 request);
// Reference to an element of the array in currentrecord (indexes: the elements
// between its brackets, none for the whole array); typ receives the reference type.
std::string arrayelementref(const Span &indexes, int32 &typ);
// Reference into the user-type variable or array element in currentrecord: offset is
// the array element's byte offset text ("" for a variable), chain the ". name" elements.
std::string udtelementref(std::string &offset, const Span &chain, int32 &typ);
// C++ text of a call of the FUNCTION in currentrecord with the arguments written
// between its brackets (argcount 0 when it was named without brackets).
std::string evaluatefunc(const Span &args, int32 argcount, int32 &typ);

// Integer literals and operators read and applied as evaluateconst reads and applies
// them, for the operators of other expressions whose operands are all constant: the
// literal's value and type code (false for a form other than a sign, digits and an
// integer suffix), and an operator's 64-bit value (the divisor of a backslash or MOD must
// not be 0; op of the prefix form is NOT or negationtoken).
bool constintegerliteral(const std::string &element, uint64 &value, int32 &type);
uint64 constintegeroperation(const std::string &op, uint64 l, int32 ltype, uint64 r, int32 rtype);
uint64 constintegerprefix(const std::string &op, uint64 v, int32 type);

// Writes one line to the debug trace while debugmode is set.
void debugtrace(const std::string &line);
// A trace line followed by a count in the next 14-column print zone, as PRINT # writes it.
std::string printzone(const std::string &line, int64 n);
// fixoperationorder's trace of a level: its grouping by the priorities lowest to
// highest, its elements and layout entries after the identification, and what it gives.
void tracebracketing(int32 lowest, int32 highest, const Elements &el);
void traceidentification(const Elements &el, const Elements &lay);
void tracereturn(const Elements &out, const LayoutBuilder &layout);

// A layout in making: texts and the blank or join after each, which a level may take
// back to a mark (a part that gave no text) or turn from a blank into a join (a name
// before its bracket).
class LayoutDraft {
 public:
  size_t mark() const { return items.size(); }
  void backto(size_t mark) { items.resize(mark); }
  // text followed by a blank or by a join.
  void add(const std::string &text, bool blank) {
    items.push_back(Item{text, false, false});
    separator(blank);
  }
  void separator(bool blank) { items.push_back(Item{std::string(), true, blank}); }
  // The separator last added becomes a join; the last one goes.
  void jointail() { items.back().blank = false; }
  void droptail() { items.pop_back(); }
  // The layout from mark on.
  LayoutBuilder built(size_t mark = 0) const;

 private:
  struct Item {
    std::string text;
    bool separator, blank;
  };
  std::vector<Item> items;
};

// What fixoperationorder gives: the bracketed elements and their layout, which the
// levels of one expression write in turn.
struct GroupOutput {
  Elements out;
  LayoutDraft layout;
};
// The working passes of fixoperationorder after the grouping (identification.cpp): the
// identification of one level's elements (their layout entries), and the build, which
// writes the level and its layout to o and leaves each bracket part [from, to) of el
// to part, which writes the part's.
Elements identifyitems(Elements &el);
void buildlevel(const Elements &el, const Elements &lay, GroupOutput &o,
                const std::function<void(size_t, size_t)> &part);
// The grouping of a whole expression with balanced brackets by priority, every level
// in one pass (operation_levels.cpp), with the identification and build of each.
GroupOutput groupinonepass(Elements &el);
// True for the typed text of an &-literal that the tokeniser made negative.
bool isnegativeampliteral(const std::string &typed);

// A floating CONST value as a literal element of the floating type typ.
std::string floatliteral(long double v, int32 typ);
