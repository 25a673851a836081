// Test helpers for the expression compiler: element lists written with blanks between
// the elements ("¬" for the negation token), a fresh compile start, and declarations.
#pragma once
#include <string>
#include <gtest/gtest.h>
#include "compiler/expr/expr.h"
#include "compiler/source/compile_start.h"

inline std::string replaceall(std::string s, const std::string &a, const std::string &b) {
  for (size_t p = 0; (p = s.find(a, p)) != std::string::npos; p += b.size()) s.replace(p, a.size(), b);
  return s;
}

// "a + ¬ b" -> the element list a, +, CHR$(241), b.
inline std::string elements(const std::string &notation) {
  std::string s = replaceall(notation, "\xc2\xac", "\xf1");
  return replaceall(s, " ", elementseparator());
}
// The same as the elements one by one.
inline Elements elementvector(const std::string &notation) { return elementsof(elements(notation)); }

// An element list written back in the test notation.
inline std::string notation(const std::string &list) {
  std::string s = replaceall(list, elementseparator(), " ");
  return replaceall(s, "\xf1", "\xc2\xac");
}
inline std::string notation(const Elements &el) { return notation(elementlist(el)); }

// A layout as the reformatted line shows it.
inline std::string shown(const std::string &layout) {
  std::string s = replaceall(layout, elementseparator(), " ");
  return replaceall(s, std::string(1, layoutseparator(false)), "");
}
inline std::string shown(const LayoutBuilder &layout) { return shown(layout.text()); }

inline void startexpr() { startcompile(); }

// Registers a scalar variable or an array (elementtype != 0) and returns its index.
inline int32 declare(const std::string &name, int32 vartype, int32 elementtype = 0, int16 dims = 1, int32 bytesize = 0,
                     const std::string &suffix = "") {
  resetid();
  compiler.tables.currentrecord.lookupname = bas::ucase(name);
  compiler.tables.currentrecord.displayname = name;
  compiler.tables.currentrecord.vartype = vartype;
  compiler.tables.currentrecord.arrayelementtype = elementtype;
  compiler.tables.currentrecord.bytesize = bytesize;
  compiler.tables.currentrecord.optionalsuffix = suffix;
  if (elementtype) {
    compiler.tables.currentrecord.arraydims = dims;
    compiler.tables.currentrecord.runtimename = "__ARRAY_" + bas::ucase(name);
  }
  registerid();
  return compiler.tables.currentrecordindex;
}
