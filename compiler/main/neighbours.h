// Entry points of other subsystems that the main module calls, under their own
// names; compiler/main/standins.cpp holds those that are not built yet.
#pragma once
#include <string>
#include "runtime/core/types.h"
#include "compiler/decl/decl.h"   // declarations and stores
#include "compiler/statements/statements.h"   // checklabelname

struct vxs;
struct PrepassStatement;

// Downloader: starts the background download of host/path; its slot, 0 on failure.
int32 startdownload(const std::string &address);

// Declaration scans of the pre-pass, one per kind of statement.
void prepasslibraryline(const PrepassStatement &s);   // inside DECLARE LIBRARY
void prepasstypeline(const PrepassStatement &s);      // inside TYPE
void prepasstypeopen(const PrepassStatement &s);      // TYPE name
void prepassconst(const PrepassStatement &s);         // CONST
void prepassdeftype(const PrepassStatement &s);       // DEFINT ... and _DEFINE
void prepasslibraryopen(const PrepassStatement &s);   // DECLARE ... LIBRARY
void prepassroutine(const PrepassStatement &s);       // SUB and FUNCTION headers

// Roads of the compile driver after the start-up.
void consoleroad();
void editorroad();
// The main pass, the end of pass and the build of the console road.
void consolemainpass();
