// A scan of generated C++ text for the uses of numeric variables, which the
// tests compare with what the emitters record (compiler.uses).
#pragma once
#include <cctype>
#include <map>
#include <string>
#include <vector>
#include "compiler/state/state.h"

// The uses of numeric variables that a C++ text makes, read from the text as the
// emitters record them while they write it, where they stand: "*NAME" of a
// numeric variable or a parameter is its value (a store before "="), the name
// alone (or "&(*NAME") its pointer given away, and "*" before anything else
// memory of unknown origin (a descriptor of an array, of C type ptrszint as an
// _OFFSET, is no number where it stands alone); also a FOR statement's
// temporaries ("&" before one takes its address) and the event checks.
inline std::vector<LineMark> scanmarks(const std::string &text, const std::map<std::string, std::string> &numbers) {
  std::vector<LineMark> marks;
  auto namechar = [](char c) { return std::isalnum((unsigned char)c) || c == '_'; };
  auto number = [&](const std::string &w) { return numbers.count(w) && numbers.at(w) != "ptrszint"; };
  auto before = [&](size_t i) {  // the character before i that is not a blank
    while (i > 0 && text[i - 1] == ' ') i--;
    return i > 0 ? text[i - 1] : '\0';
  };
  auto temporary = [](const std::string &w) {
    for (const char *t : {"fornext_value", "fornext_finalvalue", "fornext_step", "fornext_step_negative"}) {
      size_t n = std::string(t).size();
      if (w.size() > n && w.compare(0, n, t) == 0 && w.find_first_not_of("0123456789", n) == std::string::npos)
        return true;
    }
    return false;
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
        marks.push_back({UseKind::Memory, i, 1, ""});
        continue;
      }
      std::string after = text.substr(n, 3);
      bool store =
          (after[0] == '=' && after.compare(0, 2, "==") != 0) ||
          (after.size() >= 2 && std::string("+-*/%&|^").find(after[0]) != std::string::npos && after[1] == '=');
      bool address = (i >= 2 && text.compare(i - 2, 2, "&(") == 0) || (i >= 1 && text[i - 1] == '&');
      marks.push_back({address ? UseKind::Reference : store ? UseKind::Store : UseKind::Value, i, n - i, w});
      i = n - 1;
      continue;
    }
    if (!namechar(c) || (i > 0 && namechar(text[i - 1]))) continue;
    size_t n = i;
    while (n < text.size() && namechar(text[n])) n++;
    std::string w = text.substr(i, n - i);
    if (w == "evnt" && n < text.size() && text[n] == '(') {
      size_t end = text.find(");", n);
      if (end != std::string::npos) marks.push_back({UseKind::Event, i, end + 2 - i, ""});
    } else if (temporary(w)) {
      bool address = i > 0 && text[i - 1] == '&';
      marks.push_back({address ? UseKind::Reference : UseKind::Temporary, i - address, n - i + address, w});
    } else if (number(w) || ((w.compare(0, 5, "_SUB_") == 0 || w.compare(0, 6, "_FUNC_") == 0) &&
                             (n >= text.size() || text[n] != '('))) {
      marks.push_back({UseKind::Reference, i, n - i, w});
    }
    i = n - 1;
  }
  return marks;
}

// The uses of the variables among them.
inline std::vector<VariableUse> scanuses(const std::string &text, const std::map<std::string, std::string> &numbers) {
  std::vector<VariableUse> uses;
  for (const LineMark &m : scanmarks(text, numbers))
    if (m.how != UseKind::Temporary && m.how != UseKind::Event &&
        !(m.how == UseKind::Reference && m.name.compare(0, 8, "fornext_") == 0))
      uses.push_back({m.how, m.name});
  return uses;
}
