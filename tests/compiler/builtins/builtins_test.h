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

// "a ( 1 )" -> the words a, (, 1, ) as written.
inline std::vector<Token> wordsof(const std::string &notation) {
  std::vector<Token> words;
  for (const std::string &w : splitblanks(notation)) words.push_back(maketoken(TokenKind::Symbol, w));
  return words;
}

// Words shown with a blank between two of them.
inline std::string shownwords(const std::vector<std::string> &words) {
  std::string s;
  for (size_t i = 0; i < words.size(); i++) s += (i ? " " : "") + words[i];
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
