// Declaration statements: the pre-pass scans of TYPE blocks, CONST, DEFtype and
// _DEFINE, DECLARE LIBRARY blocks and SUB/FUNCTION headers, the main-pass side of
// the same statements with DIM, COMMON, SHARED and ERASE, and the COMMON hand-over
// code across CHAIN.
//
// The main-pass functions take the statement, return false when it is not
// theirs and otherwise leave its layout in the statement's layout builder; the
// caller joins it to the line's layout.
#pragma once
#include <string>
#include <utility>
#include <vector>
#include "compiler/statements/statement.h"

// Joins every "." that stands between two words, and the two words, into one word.
void joindottedwords(Statement &s);

// The parameters of a SUB or FUNCTION header whose list stands in words open
// ("(") to close (")"): the first and last word of each, split at commas outside
// brackets; compile errors for an empty parameter or an open bracket.
std::vector<std::pair<int32, int32>> parameterranges(const Statement &s, int32 open, int32 close);
// The idtable index of the routine that a SUB or FUNCTION header names (kind 1
// FUNCTION, 2 SUB), its record left in compiler.tables.currentrecord, with its name and
// type symbol as written;
// compile errors for no name, a SUB with a type symbol and a routine the pre-pass
// did not register.
int32 findheaderroutine(const Statement &s, int32 kind, std::string &name, std::string &suffix);

// The default-type entry of a name: 27 for "_", else 1 to 26 for its first letter.
int32 defaultletterentry(const std::string &name);

// DEFINT, DEFLNG, DEFSNG, DEFDBL, DEFSTR and _DEFINE, shared by both passes: sets
// the default types; returns the layout (empty in the pre-pass).
LayoutBuilder deftypestatement(const Statement &d);

// Main pass: rows of the statement table, each leaving its layout in the record.
bool compilelibraryline(Statement &s);
bool compiletypeblock(Statement &s);
bool compileconst(Statement &s);
bool compiledeftype(Statement &s);
// DIM, REDIM [_PRESERVE], STATIC and COMMON, each variable declared by declarevariable.
bool compiledim(Statement &s);
// SHARED inside a SUB or FUNCTION.
bool compileshared(Statement &s);
// OPTION BASE 0 or 1.
bool compileoptionbase(Statement &s);

// ERASE of each array named.
bool compileerase(Statement &s);
// The erase code of the array in compiler.tables.currentrecord, to the statement file.
void writeerasecode();

// The position rule after the DEFtype test: executable statements may not
// stand at main level once the main module is closed and no routine is open.
void checkstatementposition(int32 mainmoduleclosed);

// Declaration scans of the pre-pass, one per kind of statement.
void prepasslibraryline(const PrepassStatement &s);  // inside DECLARE LIBRARY
void prepasstypeline(const PrepassStatement &s);     // inside TYPE
void prepasstypeopen(const PrepassStatement &s);     // TYPE name
void prepassconst(const PrepassStatement &s);        // CONST
void prepassdeftype(const PrepassStatement &s);      // DEFINT ... and _DEFINE
void prepasslibraryopen(const PrepassStatement &s);  // DECLARE ... LIBRARY
void prepassroutine(const PrepassStatement &s);      // SUB and FUNCTION headers

// COMMON across CHAIN: the save code (chain.txt) and the restore code
// (inpchain.txt) of the COMMON variables.
// The hand-over code of the COMMON scalar in compiler.tables.currentrecord, appended to
// both fragments; the statement file is main.txt again afterwards.
void commonscalarcode();
// The per-array files of every COMMON array, at the end of the last main pass.
void commonarraycode();
