// A scan of generated C++ text for the uses of numeric variables, which the
// tests compare with what the emitters record (compiler.uses).
#pragma once
#include <cctype>
#include <map>
#include <string>
#include <vector>
#include "compiler/state/state.h"

// The uses of numeric variables that a C++ text makes, read from the text as the
// emitters record them while they write it: "*NAME" of a numeric variable or a
// parameter is its value (a store before "="), the name alone (or "&(*NAME") its
// pointer given away, and "*" before anything else memory of unknown origin
// (a descriptor of an array, of C type ptrszint as an _OFFSET, is no number
// where it stands alone).
inline std::vector<VariableUse> scanuses(const std::string &text, const std::map<std::string, std::string> &numbers) {
  std::vector<VariableUse> uses;
  auto namechar = [](char c) { return std::isalnum((unsigned char)c) || c == '_'; };
  auto number = [&](const std::string &w) { return numbers.count(w) && numbers.at(w) != "ptrszint"; };
  auto before = [&](size_t i) {  // the character before i that is not a blank
    while (i > 0 && text[i - 1] == ' ') i--;
    return i > 0 ? text[i - 1] : '\0';
  };
  for (size_t i = 0; i < text.size(); i++) {
    char c = text[i];
    if (c == '"' || c == '\'') {
      for (i++; i < text.size() && text[i] != c; i++) i += text[i] == '\\';
      continue;
    }
    if (c == '*') {
      char b = before(i);
      if (namechar(b) || b == ')' || b == ']') continue;  // a product, or a pointer's type
      size_t n = i + 1;
      while (n < text.size() && namechar(text[n])) n++;
      std::string w = text.substr(i + 1, n - i - 1);
      bool variable = numbers.count(w) || w.compare(0, 5, "_SUB_") == 0 || w.compare(0, 6, "_FUNC_") == 0;
      if (!variable) {
        uses.push_back({UseKind::Memory, ""});
        continue;
      }
      bool store = n < text.size() && text[n] == '=' && (n + 1 >= text.size() || text[n + 1] != '=');
      bool address = i >= 2 && text.compare(i - 2, 2, "&(") == 0;
      uses.push_back({address ? UseKind::Reference : store ? UseKind::Store : UseKind::Value, w});
      i = n - 1;
      continue;
    }
    if (!namechar(c) || (i > 0 && namechar(text[i - 1]))) continue;
    size_t n = i;
    while (n < text.size() && namechar(text[n])) n++;
    std::string w = text.substr(i, n - i);
    bool variable = number(w) || ((w.compare(0, 5, "_SUB_") == 0 || w.compare(0, 6, "_FUNC_") == 0) &&
                                  (n >= text.size() || text[n] != '('));
    if (variable) uses.push_back({UseKind::Reference, w});
    i = n - 1;
  }
  return uses;
}
