// Entry points of the statement compilers and the declaration layer that the main
// pass calls, under their own names, until their subsystems' public headers hold
// them; compiler/main/standins_m2.cpp has minimal forms.
#pragma once
#include <string>
#include "runtime/core/types.h"

// Declarations and stores.
void compileassignment(const std::string &list, int32 count);
void closemainmodule();
void storereference(const std::string &ref, int32 reftype, const std::string &source, int32 sourceform);

// Statement compilers.
void compileprint(const std::string &ucaselist, const std::string &list, int32 n);
void compilefileprint(const std::string &ucaselist, const std::string &list, int32 n);
void compilewrite(const std::string &list, int32 n);
void compilefilewrite(const std::string &list, int32 n);
void compileread(const std::string &list, int32 n);
int32 referencelabel(const std::string &labelform);
