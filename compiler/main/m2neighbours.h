// Entry points of the declaration layer that the main pass calls, under their own
// names, until its public header holds them; compiler/main/standins_m2.cpp has
// minimal forms.
#pragma once
#include <string>
#include "runtime/core/types.h"
#include "compiler/statements/statements.h"   // the statement compilers

// Declarations and stores.
void compileassignment(const std::string &list, int32 count);
void closemainmodule();
void storereference(const std::string &ref, int32 reftype, const std::string &source, int32 sourceform);
