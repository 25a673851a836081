// C type names of BASIC types and small helpers for generated code.
#pragma once
#include <string>
#include "runtime/base/types.h"

// The C++ type of a type code (suffix "") or of a suffix or BASIC type name.
std::string ctypename(int32 typecode, const std::string &suffix);
// Whether a C type is one that ctypename gives a number: the integers of 8 to 64
// bits signed or not, the offsets (ptrszint, uptrszint), float, double and long double.
bool numericctype(const std::string &ctype);
// "__" for SHARED and main-level names, else "_" + the routine's C++ name + "_".
std::string scopeprefix();
// Writes the END call to the statement file.
void emitend();
// The return dispatcher of the routine in hand (the main module when mainmodule
// is set): its head with the declaration of the RETURN place, and at its end the
// jumps back to the places of its plain RETURNs.
void openreturndispatch(bool mainmodule);
// Where the routine's statements start: an edge to its dispatcher that is never
// taken (see return_dispatch_entry in the runtime). It is marked unlikely: every
// path through the main module ends in END's call that never returns, so the C++
// compiler would take the edge for the likely one and build the module's
// statements as cold code (for its size, with a divide instruction for each MOD).
void enterreturndispatch();
void closereturnsites();
// The routine name after a call name's cast "(  type  )"; the name itself without one.
std::string runtimenamepart(const std::string &s);
// A new byte-element variable: its name, with its declaration written.
std::string newbyteelement();
