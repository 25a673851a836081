// Statement compilers: PRINT, LPRINT and PRINT # with their USING forms, WRITE and
// WRITE #, READ, the label table with label names and references, GOSUB with its
// return points, and ON ... GOTO/GOSUB.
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
#include <vector>
#include "compiler/source/source.h"
#include "compiler/statements/statement.h"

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

// One label or line number (labels and line numbers, the label checks).
struct LabelEntry {
  uint8 labelstate = 0;    // 0 referenced only, 1 defined
  std::string labeltext;   // display text as first written
  int32 labelscope = 0;    // routine number, 0 main module, -1 not known
  int64 dataoffset = 0;
  uint8 restoreflag = 0;
  int32 firstuseline = 0;
  int32 refsubnumber = 0;
};
// The labels of a compile, entries 1 to count; the capacity doubles when full.
struct LabelTable {
  std::vector<LabelEntry> entries;
  int32 count = 0;
};
extern LabelTable labeltable;
void createlabeltable();   // 100 free entries, none taken
int32 newlabel();          // a blank entry; its index
// Finds or makes the label record for a label in C++ form, in the routine being
// compiled; layoutpart becomes the label's display form as first written.
// Returns the record's index.
int32 referencelabel(const std::string &labelform);
// A label named by a statement: checks and rewrites label into its C++ form, finds
// or adds its labels-table entry under the scope rule (the routine being compiled,
// the main module, or any scope as RESTORE takes it), and returns the label's
// display text; message is the error of an invalid label.
enum : int32 { LABELSCOPE_ROUTINE = 0, LABELSCOPE_MAIN = 1, LABELSCOPE_ANY = 2 };
std::string labelreference(std::string &label, int32 rule, const std::string &message);

// GOSUB label (the statement as typed: two elements).
void compilegosub(const std::string &list);
// ON expression GOTO/GOSUB label, ... (upper-cased list, typed list, count).
void compileongoto(const std::string &ucaselist, const std::string &list, int32 n);
// The jump of RETURN label (the label element as typed), main module only: an
// empty GOSUB stack raises error 3 and leaves the stack as it is.
void compilereturnlabel(const std::string &label);
