// The rows of the built-in table as data. Each row becomes one identifier record;
// the rows are registered in the order of their numbers, which are also their
// identifier-table entries, so the order decides which record a lookup meets
// first (newest first) where a keyword has several records.
#pragma once
#include "runtime/base/types.h"

struct BuiltinRow {
  int16 number;             // place in the registration order, from 1
  const char *keyword;      // lookup name followed by its required suffix ("MID$")
  int16 routinekind;        // 1 FUNCTION, 2 SUB
  const char *runtimename;  // "" when the expression compiler writes the whole call
  const char *argtypes;     // BASIC type names joined by ", "; any, array, variable;
                            // HANDLE: a LONG that must be exactly a 32-bit value
  const char *arglayout;    // "" for the default layout
  const char *returntype;   // a FUNCTION's result type; "any" for the argument's type
  const char *followword = "";
  const char *notfollowword = "";
  const char *optionalsuffix = "";
};

namespace builtintable {

constexpr int16 FUNCTION = 1;
constexpr int16 SUB = 2;

// The four stretches of the table, in registration order.
extern const BuiltinRow devicesdisplayrows[];  // compiler-handled keywords, devices, window, network, display
extern const int32 devicesdisplaycount;
extern const BuiltinRow imagesfilesrows[];  // images, fonts, colours, mouse, files
extern const int32 imagesfilescount;
extern const BuiltinRow soundconversionrows[];  // sound, file and screen functions, conversions, block graphics
extern const int32 soundconversioncount;
extern const BuiltinRow classicrows[];  // OPEN, conversions, strings, memory, maths, classic graphics
extern const int32 classiccount;

}  // namespace builtintable

constexpr int32 builtinrecordcount = 282;

// Row n of the table (1 to builtinrecordcount); nullptr outside that range.
const BuiltinRow *builtinrow(int32 n);
// The argument-type entry of a type name of the rows: the type code without
// ISPOINTER, -1 any, -3 array, -4 variable; the offset types follow the target
// word size. 0 for a name it does not know.
int32 builtintypeentry(const char *name);
