// Test helpers for the built-in table: a compile start with the built-ins
// registered, element lists written with blanks between the elements, and the
// record lookups that statements and expressions make.
#pragma once
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "compiler/builtins/builtins.h"
#include "compiler/source/compile_start.h"

inline void startwithbuiltins(int32 targetbits = 64) {
  startcompile(targetbits);
  registerbuiltins();
}

inline std::vector<std::string> splitblanks(const std::string &s) {
  std::vector<std::string> v;
  size_t i = 0;
  while (i < s.size()) {
    size_t j = s.find(' ', i);
    if (j == std::string::npos) j = s.size();
    if (j > i) v.push_back(s.substr(i, j - i));
    i = j + 1;
  }
  return v;
}

// "a ( 1 )" -> the element list a, (, 1, ); from element `first` on.
inline std::string elementlist(const std::string &notation, size_t first = 1) {
  std::vector<std::string> v = splitblanks(notation);
  std::string s;
  for (size_t i = first - 1; i < v.size(); i++) {
    if (i > first - 1) s += compiler.elementseparator;
    s += v[i];
  }
  return s;
}

inline std::string shownelements(const std::string &list) {
  std::string s = list;
  for (size_t p = 0; (p = s.find(compiler.elementseparator, p)) != std::string::npos;) s.replace(p, 1, " ");
  return s;
}

// The SUB record that a statement's first word finds, as the main module looks
// it up: the second element is the following word, records of the other kind are
// passed over, and OPEN with a comma before FOR or AS takes its next record.
// Returns the table entry, 0 for none.
inline int32 statementrecord(const std::string &statement) {
  std::vector<std::string> e = splitblanks(bas::ucase(statement));
  if (e.empty()) return 0;
  // The SUB records in the order of the search.
  std::vector<int32> subs;
  for (int32 i : IdMatches(e[0], e.size() > 1 ? e[1] : "")) {
    if (compiler.tables.currentrecord.routinekind == 2) subs.push_back(i);
  }
  if (subs.empty()) return 0;
  size_t pick = 0;
  if (e[0] == "OPEN") {
    int32 depth = 0;
    for (size_t i = 1; i < e.size(); i++) {
      if (e[i] == "FOR" || e[i] == "AS") break;
      if (e[i] == "(") depth++;
      if (e[i] == ")") depth--;
      if (e[i] == "," && depth == 0) {
        pick = 1;
        break;
      }
    }
  }
  if (pick >= subs.size()) return 0;
  getid(subs[pick]);
  return subs[pick];
}

// The FUNCTION record that a name finds in an expression; 0 for none.
inline int32 functionrecord(const std::string &name) {
  for (int32 i : IdMatches(name)) {
    if (compiler.tables.currentrecord.routinekind == 1) return i;
  }
  return 0;
}
