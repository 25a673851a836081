// Helpers shared by the statement compilers: output lines, layout pieces, the
// printing statements' common state and the guarded file-number text.
#pragma once
#include <string>
#include "compiler/state/layout_builder.h"
#include "compiler/statements/statements.h"

// The statement's serial number as decimal text.
std::string serialtext();
// The file number of PRINT # and WRITE # runs from word 3 up to the first comma at
// bracket depth 0. Returns the comma's position, 0 when there is none.
int32 filenumberend(const Statement &s);
// Compiles the file number in words 3 to last into tab_fileno and tmp_fileno,
// range-checked before it is narrowed to 32 bits (error 52 outside), with the error
// test; returns its layout.
LayoutBuilder compilefilenumber(const Statement &s, int32 last, const std::string &serial);
// "if (new_error) goto skipSERIAL;" (or the label given): the jump past the rest
// of a statement after an error, a line without braces.
void emitskip(const std::string &serial, const std::string &label = "skip");

// One printing statement while it is compiled (PRINT, LPRINT, PRINT #).
struct PrintStatement {
  explicit PrintStatement(const Statement &statement) : s(statement), n(statement.count) {}
  const Statement &s;
  int32 n;
  std::string serial;  // decimal text of the statement's serial number
  LayoutBuilder layout;
  int32 tofile = 0;    // PRINT #
  std::string letter;  // "l" for LPRINT
};
// The USING part, from element first (the element after USING); writes the end of
// the statement, its layout complete in p.layout.
void compileprintusing(PrintStatement &p, int32 first);

// The GOSUB call sequence for a label in C++ form: push, jump, return label, and
// the case of the routine's return dispatcher.
void emitgosubcall(const std::string &labelform);
