// Statement compilers: PRINT, LPRINT and PRINT # with their USING forms, WRITE and
// WRITE #, READ, label names, GOSUB with its return points, and ON ... GOTO/GOSUB.
// The public face of compiler/statements.
//
// Each compiler gets one statement as element lists (the upper-cased list where it
// takes one, the list as typed, the element count), writes its C++ lines to the Main
// fragment, its declarations to Data and GOSUB return cases to Return, and leaves the
// statement's layout text in compiler.layoutpart (PRINT, PRINT #) or appends it to
// compiler.linelayout itself (the others). Compile errors leave through
// compileerror's exception.
#pragma once
#include <string>
#include "compiler/source/source.h"

// PRINT and LPRINT (upper-cased list, typed list, count).
void compileprint(const std::string &ucaselist, const std::string &list, int32 n);
// PRINT # (upper-cased list, typed list, count).
void compilefileprint(const std::string &ucaselist, const std::string &list, int32 n);
// WRITE and WRITE # (typed list, count).
void compilewrite(const std::string &list, int32 n);
void compilefilewrite(const std::string &list, int32 n);
// READ (typed list, count).
void compileread(const std::string &list, int32 n);

// 1 when label (one element, or name parts and "." elements) is a line number or a
// name label: label becomes its C++ form and layoutpart its display form. 0 when
// not; label is unchanged. Reads and clears compiler.namelabelmode.
int32 checklabelname(std::string &label);
// Finds or makes the label record for a label in C++ form, in the routine being
// compiled; layoutpart becomes the label's display form as first written.
// Returns the record's index.
int32 referencelabel(const std::string &labelform);

// GOSUB label (the statement as typed: two elements).
void compilegosub(const std::string &list);
// ON expression GOTO/GOSUB label, ... (upper-cased list, typed list, count).
void compileongoto(const std::string &ucaselist, const std::string &list, int32 n);
// The jump of RETURN label (the label element as typed), main module only: an
// empty GOSUB stack raises error 3 and leaves the stack as it is.
void compilereturnlabel(const std::string &label);
