// Built-in command table: the records of every built-in statement and function,
// entered into the identifier table at each compile start (registerbuiltins), and
// the matcher that takes a statement's arguments apart by a record's argument
// layout (separatearguments). The public face of compiler/builtins.
//
// Argument layouts: "?" is an argument, "[" "]" enclose an optional part, "{" "}"
// a keyword choice with alternatives separated by "|", any other character is a
// literal. A blank layout means "?" plus ",?" for each further argument.
#pragma once
#include <string>
#include <vector>
#include "compiler/source/source.h"
#include "compiler/builtins/builtin_records.h"

// Enters the built-in records as identifier-table entries 1 to builtinrecordcount,
// in their fixed order, with builtinregistration set while it runs.
void registerbuiltins();

// Results of the last separatearguments call. Slots are numbered from 1 by
// argument position; layout slot argcount + 1 holds the pieces after the last
// argument. The vectors always hold at least 101 slots (0 to 100) and grow with
// the call.
struct ArgumentMatch {
  // The argument's element list (as written), the chosen alternative's number for
  // a keyword choice, or "NULL" for an argument or choice left out.
  std::vector<std::string> matchedargs;
  // 1 where the argument or choice was left out. This, not the text "NULL", is what
  // tells a left-out argument from a variable named NULL.
  std::vector<int16> matchedleftout;
  // Layout pieces written before each argument: one character holding the length,
  // then the text as the layout spells it; a written choice ends with CHR$(0).
  std::vector<std::string> matchedlayout;
  // The mask bit of the optional part that holds each argument, 0 for none: the
  // bit a call takes out of the mask when it passes the argument in another way.
  std::vector<int32> matchedpassbit;
  // Set to 1 with the message "Syntax error" when the arguments do not fit the
  // layout; never cleared by the matcher.
  int32 layouterrorflag = 0;
  std::string layouterrormessage;
};
extern ArgumentMatch argumentmatch;

// Matches the arguments of a statement-style call of the SUB record in
// tables.currentrecord. uppercased and cased are the call's element lists
// without the routine's name (same element count); passed receives the mask of
// the optional parts written. Returns 1 when the layout hands out at least one
// mask bit (the call then passes the mask as its last argument), 0 otherwise and
// after a failure.
int32 separatearguments(const std::string &uppercased, const std::string &cased, int32 &passed);
