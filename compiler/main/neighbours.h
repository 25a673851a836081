// Entry points of other parts of the compiler that the main module calls, under
// their own names.
#pragma once
#include <string>
#include "runtime/core/types.h"
#include "compiler/decl/decl.h"              // declarations and stores
#include "compiler/statements/statements.h"  // checklabelname

struct vxs;
struct PrepassStatement;

// Declaration scans of the pre-pass, one per kind of statement.
void prepasslibraryline(const PrepassStatement &s);  // inside DECLARE LIBRARY
void prepasstypeline(const PrepassStatement &s);     // inside TYPE
void prepasstypeopen(const PrepassStatement &s);     // TYPE name
void prepassconst(const PrepassStatement &s);        // CONST
void prepassdeftype(const PrepassStatement &s);      // DEFINT ... and _DEFINE
void prepasslibraryopen(const PrepassStatement &s);  // DECLARE ... LIBRARY
void prepassroutine(const PrepassStatement &s);      // SUB and FUNCTION headers

// Roads of the compile driver after the start-up.
void consoleroad();
void editorroad();
// The main pass, the end of pass and the build of the console road.
void consolemainpass();
