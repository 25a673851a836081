// The working values of one declarevariable call and the steps that its type blocks share.
#pragma once
#include <string>
#include "compiler/decl/decl_internal.h"

struct DimCall {
  DimCall(Elements &bounds, LayoutBuilder &layoutresult) : elements(bounds), layout(layoutresult) {}
  Elements &elements;       // the caller's bounds ("?" may get a count appended)
  LayoutBuilder &layout;    // the caller's layout, set by the common end
  std::string writtenname;  // the name as written
  LayoutBuilder layouttext;
  std::string declname;    // upper case
  std::string identifier;  // declname as C++ names hold it (cppname)
  std::string scopetext;
  std::string cname;  // an array's full C++ name, once the array path built it
  int32 suffixmode = 0;
  int32 emitcode = 1;  // 0 while parameters are declared: no text at all
  int32 unsignedflag = 0;
  bool staticrouting = false;  // Data and Free went to the main-level files
};

// idneedscmem of the identifier about to be registered.
bool needscmem();
// The array path: looks for an existing array, builds d.cname from the tag name and
// runs arrayalloccode. True when an existing array was re-dimensioned (the common end
// has run); otherwise currentrecord is reset with arraydims, staticbounds and
// runtimename filled, and the block adds its element type and registers.
bool arraypath(DimCall &d, const std::string &tagname, const std::string &suffixedname, int32 elementsize);
// Stores the suffix by suffixmode, registers currentrecord and runs the common end.
void registerdeclaration(DimCall &d, const std::string &suffix);
void commonend(DimCall &d);

// The type blocks of declare_variable_types.cpp. udtblock is false when the text names no TYPE.
bool udtblock(DimCall &d, const std::string &typetext);
void fixedstringblock(DimCall &d, const std::string &typetext);
void stringblock(DimCall &d);
void bitblock(DimCall &d, const std::string &typetext);
