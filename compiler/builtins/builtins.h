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
#include "compiler/state/call_facts.h"

// Enters the built-in records as identifier-table entries 1 to builtinrecordcount,
// in their fixed order, with builtinregistration set while it runs.
void registerbuiltins();

// Matches the arguments of a statement-style call of the SUB record in
// compiler.tables.currentrecord: words first to last (from 1) of words, the call's
// words after the routine's name (separatearguments(s.tokens, 2, s.count, mask));
// passed receives the mask of the optional parts written. Returns 1 when the
// layout hands out at least one mask bit (the call then passes the mask as its
// last argument), 0 otherwise and after a failure.
int32 separatearguments(const std::vector<Token> &words, int32 first, int32 last, int32 &passed);

// What a call of the C++ function name may do (compiler/state/call_facts.h):
// the runtime's functions that generated code calls, by one table; a routine of
// the program, or a name the table does not hold, may do anything.
CallFact callfact(const std::string &name, CallKind kind);
