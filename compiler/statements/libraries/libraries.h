// DECLARE LIBRARY blocks: the opening statement with
// the search for each library's files, the C++ binding of the block's SUB and
// FUNCTION declarations, and the symbol lookup with nm before the build.
#pragma once
#include <map>
#include <string>
#include "runtime/base/types.h"

struct Statement;

struct LibraryState {
  // Flags of the open block (dynamicblock lives in `declarations`).
  int32 loadedlibrary = 0;  // DYNAMIC: the program loads the library at run time
  int32 customtypeblock = 0;
  int32 staticlibrary = 0;  // STATIC: no shared objects are searched
  int32 namedlibrary = 0;
  int32 libraryheaderfound = 0;
  int32 libraryblockline = 0;  // source line of the open block's DECLARE
  // The last library name processed.
  std::string libraryspec, libraryversion, librarypath, librarypathc, libraryname;
  std::string libraryfile, libraryfilec, libraryheader;
  std::string dllhandlename;  // handle of the last DYNAMIC library
  // What the build line adds for the libraries found: the -Wl,-rpath options and
  // the link files, each a quoted shell word.
  std::string linkoptions, linklibraries;
  // The routines of blocks that name no library, which only a header the program
  // already includes can declare: their C names and the lines that declare them.
  std::map<std::string, int32> headerroutines;
};
extern LibraryState libraries;

// Empties the block state and the build's link inputs (each compile start).
void resetlibraries();

// DECLARE [DYNAMIC | CUSTOMTYPE | STATIC] LIBRARY ["name"[, "name" ...]]. Any other
// statement outside a block clears the DYNAMIC mark and is declined.
bool compiledeclarelibrary(Statement &s);

// A SUB or FUNCTION line inside a library block: its prototype and binding.
void compilelibraryroutine(const std::string &upper, const std::string &cased, std::string &layout);

// After the last pass: lists each recorded library's symbols with nm and completes
// global.txt and the externtype files; failures are compile errors.
void librarysymbollookup();
// After a failed C++ build: a routine of a block without a library that the log
// shows no header declares is a compile error at the line that declared it.
void libraryheadercheck(const std::string &buildlog);
