// The pre-pass: each source line cut into statements for the declaration scans,
// and the $INCLUDE files it follows.
#pragma once
#include <string>
#include <vector>
#include "compiler/statements/statement.h"

// Cuts a formatted line (its tokens) into its statements: a line number or a
// name label is taken off, then ":", ELSE and THEN end statements.
std::vector<PrepassStatement> prepassstatements(const std::vector<Token> &tokens);
// Hands one statement to the declaration scan that applies.
void scanprepassstatement(const PrepassStatement &s);
// One pre-pass line: formats it, scans its statements and opens the file of a
// $INCLUDE on it (the file's lines come from nextincludeline).
void prepassprocessline(const std::string &line);
// One line of the console road with every line that it includes.
void prepassconsoleline(const std::string &line);

// Opens an included file one level deeper; compile errors "Too many indwelling
// INCLUDE files" and "File " + name + " not found".
void openinclude(const std::string &name);
// The next line of the innermost open include file, closing the files that end;
// false when no include file is left open.
bool nextincludeline(std::string &line);
// " in line n of f included" and, below the first level, " (through a, b then c)".
std::string includecontexttext();
