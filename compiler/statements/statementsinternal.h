// Helpers shared by the statement compilers: output lines, layout pieces, the
// printing statements' common state and the guarded file-number text.
#pragma once
#include <string>
#include "compiler/statements/statements.h"

// One line of a generated file (CR LF ended).
void emit(int32 fileno, const std::string &line);
// The statement's layout joined to the line's layout; marks it as given.
void appendlinelayout(const std::string &layout);
// The statement's serial number as decimal text.
std::string serialtext();
// The C++ text of a file number narrowed to 32 bits after a range check (error 52
// for a number outside the 32-bit range), from its 64-bit value text.
std::string filenumbertext(const std::string &value64);
// An element list with one more element.
void addelement(std::string &list, const std::string &element);

// One printing statement while it is compiled (PRINT, LPRINT, PRINT #).
struct PrintStatement {
  std::string ucaselist, list;
  int32 n = 0;
  std::string serial;     // decimal text of the statement's serial number
  std::string layout;
  int32 tofile = 0;       // PRINT #
  std::string letter;     // "l" for LPRINT
};
// The USING part, from element first (the element after USING); writes the end of
// the statement and sets layoutpart.
void compileprintusing(PrintStatement &p, int32 first);

// The GOSUB call sequence for a label in C++ form: push, jump, return label, and
// the case of the routine's return dispatcher.
void emitgosubcall(const std::string &labelform);
