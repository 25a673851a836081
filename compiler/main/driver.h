// The compile driver: its two roads, the compile reset and compile start, the
// console road up to the end of the pre-pass, and the console's error exit.
#pragma once
#include <string>
#include <vector>
#include "compiler/source/compile_error.h"
#include "runtime/base/types.h"

// Roads of the compile driver after the start-up.
void consoleroad();
// The main pass, the end of pass and the build of the console road.
void consolemainpass();

// A fresh compile: closes every file, re-takes the instance lock, clears what
// passes learn. Then compilestart.
void compilereset();
// Every pass: empty tables, the reserved words, the built-ins, "global.txt".
// On the console road false when the source file cannot be opened.
bool compilestart();

// The console road's source name: trimmed, ".bas" appended when it does not end
// in ".bas" (any case) or has 4 characters or fewer.
std::string consolesourcename(const std::string &name);
// The executable's name: the source name without its last 4 characters and its folder.
std::string consoleoutputname(const std::string &source);
// Loads the console source and runs the pre-pass over it; compile errors throw.
void consoleprepass();

// The console's four lines for a compile error (its message and its line) and
// its report followed by END; a message alone is an error at the line in hand.
std::vector<std::string> compileerrorreport(const CompileError &e);
[[noreturn]] void consolecompileerror(const CompileError &e);
[[noreturn]] void consolecompileerror(const std::string &message);
