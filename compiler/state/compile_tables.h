// The tables of a compile, `compiler.tables`: identifiers, CONST, TYPE, symbol lookup, and
// what a compile learns for its further passes.
#pragma once
#include <set>
#include <string>
#include <vector>
#include "compiler/source/id_table.h"

// Storage is sized once at start-up (createcompilertables); each pass cycle's
// compilestart empties the entries (startpass), and what a further pass must know
// lives until the next compile's compilereset (startcompile).
struct CompileTables {
  // Identifier table (records 1 to idcapacity; idcount in use) and lookup state.
  std::vector<IdEntry> idtable;
  int32 idcapacity = 0;
  int32 idcount = 0;
  IdEntry currentrecord;
  int32 currentrecordindex = 0;
  IdEntry blankid;
  IdEntry calltargetid;
  std::string findidnextword;

  // CONST table, numbered from 1 (entry 0 unused; constantlast in use).
  std::vector<int32> constantscope{0};
  std::vector<int32> constantset{0};
  std::vector<int32> constanttype{0};
  std::vector<int64> constantint{0};
  std::vector<uint64> constantuint{0};
  std::vector<long double> constantreal{0};
  std::vector<std::string> constantcasedname{""};  // the name as the CONST wrote it
  std::vector<std::string> constanttext{""};       // a string value as a literal element
  int32 constantlast = 0;

  // User types and their elements, numbered from 1 (entry 0 unused).
  int32 udtcount = 0;
  std::vector<std::string> udtname{""};
  std::vector<std::string> udtdisplayname{""};
  std::vector<int32> udtbits{0};
  std::vector<int32> udtbytealigned{0};
  std::vector<int32> udtfirstelement{0};
  int32 udtelementlast = 0;  // elements over all types
  std::vector<std::string> udtelementname{""};
  std::vector<std::string> udtelementdisplayname{""};
  std::vector<int32> udtelementbits{0};
  std::vector<int32> udtelementbytealigned{0};
  std::vector<int32> udtelementtype{0};
  std::vector<int32> udtelementbytesize{0};
  std::vector<int32> udtelementnext{0};

  // Symbols that DECLARE LIBRARY looks up (1 to 100, grown by the binding).
  std::vector<std::string> symbollookuplibrary, symbollookupname;
  std::vector<int32> symbollookupkind;
  int32 symbollookupcount = 0;

  // Kept across further passes. Side arrays of the identifiers, entries 1 to
  // idcapacity + 1.
  std::vector<int16> idneedscmem;
  std::vector<std::string> idcmemargs;
  std::vector<int16> iduseddimensions;
  // Array dimension counts that a further pass must know (0 to 1000).
  std::vector<int32> dimensionfixroutine;
  std::vector<int16> dimensionfixposition, dimensionfixcount;
  int32 dimensionfixlast = -1;
  int32 lastmismatchcount = -1;
  // Upper-case names to read as labels in a further pass.
  std::set<std::string> resolvedlabels;
  // Passes of the compile in hand (the further-pass limit).
  int32 passes = 0;
  // A further pass is needed; set during the main pass, cleared when endofpass reads it.
  int32 recompile = 0;

  // A fresh compile: forgets what further passes were to learn.
  void startcompile();
  // A pass cycle: no identifiers, constants, types or symbols; storage kept.
  void startpass();
};
