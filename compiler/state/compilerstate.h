// The compiler's shared state: the globals of the main module that every part of
// the compiler reads or sets, kept together in one record, `compiler`.
#pragma once
#include <string>
#include <vector>
#include "runtime/core/types.h"
#include "compiler/source/fragments.h"
#include "compiler/source/idtable.h"

struct CompilerState {
  CompilerState();

  // Target and debug settings, fixed at start-up.
  int32 targetbits = 64;
  int32 debugmode = 0;

  // Separators of element lists, layout texts and reference texts (setseparators).
  std::string elementseparator = "\r";
  std::string joinseparator = "\n";
  std::string referenceseparator = "\x1a";

  // Character classes, built at start-up.
  int32 identchartable[256];
  int32 letterchartable[256];
  int32 digitchartable[256];
  int32 symbolchartable[256];
  std::string dotcode = "__ASCII_CHR_046__";
  std::string pathseparator = "/";

  // Compile errors.
  int32 compileerrorflag = 0;
  std::string compileerrormessage;

  // Serial numbers for generated names; never reset while the process runs.
  int64 serial = 0;

  // Scope being compiled.
  int32 currentsubnumber = 0;
  std::string currentsubname;
  std::string defaultsuffix[28];  // 1..26 for A..Z, 27 for "_"

  // Declaration context.
  int16 shareddeclaration = 0;
  int32 staticdeclaration = 0;
  int32 localdeclaration = 0;
  int32 functionresultdeclaration = 0;
  int16 builtinregistration = 0;
  int16 stringtempflag = 0;
  int16 arrayreferenceflag = 0;
  int16 autoarrayflag = 0;
  std::string staticarraylist;
  int32 staticarraycount = 0;
  int32 recompile = 0;
  Fragment declarefile = Fragment::Global;
  int32 chaincodeflag = 0;
  // Set by the main module around declarations (dim2 reads them).
  std::string tempfolder;       // the instance's temporary folder, ending in a separator
  int16 paramdeclaration = 0;   // 1 while a SUB or FUNCTION header's parameters are declared
  int32 paramowner = 0;         // idtable index of that routine
  int16 paramindex = 0;         // the parameter's position
  int16 redimmode = 0;          // 0 DIM, 1 REDIM, 2 REDIM _PRESERVE
  int16 dynamicarrays = 0;      // 1 after $DYNAMIC
  int32 lowerbounddefault = 0;  // OPTION BASE
  std::string layouttypename;   // the TYPE name that the DIM line shows after AS
  int16 mainmoduleclosed = 0;   // set by closemainmodule

  // Identifier table (records 1 to idcapacity; idcount in use) and lookup state.
  std::vector<IdEntry> idtable;
  int32 idcapacity = 0;
  int32 idcount = 0;
  IdEntry currentrecord;
  int32 currentrecordindex = 0;
  IdEntry blankid;
  IdEntry calltargetid;
  // Side arrays, entries 1 to idcapacity + 1; they survive a second pass.
  std::vector<int16> idneedscmem;
  std::vector<std::string> idcmemargs;
  std::vector<int16> iduseddimensions;
  std::string findidnextword;

  // CONST table, numbered from 1 (entry 0 unused).
  std::vector<int32> constantscope{0};
  std::vector<int32> constantset{0};
  std::vector<int32> constanttype{0};
  std::vector<int64> constantint{0};
  std::vector<uint64> constantuint{0};
  std::vector<long double> constantreal{0};
  std::vector<std::string> constantcasedname{""};  // the name as the CONST wrote it
  std::vector<std::string> constanttext{""};       // a string value as a literal element

  // User types and their elements, numbered from 1 (entry 0 unused).
  int32 udtcount = 0;
  std::vector<std::string> udtname{""};
  std::vector<std::string> udtdisplayname{""};
  std::vector<int32> udtbits{0};
  std::vector<int32> udtbytealigned{0};
  std::vector<int32> udtfirstelement{0};
  std::vector<std::string> udtelementname{""};
  std::vector<std::string> udtelementdisplayname{""};
  std::vector<int32> udtelementbits{0};
  std::vector<int32> udtelementbytealigned{0};
  std::vector<int32> udtelementtype{0};
  std::vector<int32> udtelementbytesize{0};
  std::vector<int32> udtelementnext{0};

  // Lines: numbering, include files, layout texts.
  int32 sourceline = 0;
  int32 includelevel = 0;  // 0: the program's own text
  std::vector<int32> includelinenumber = std::vector<int32>(101, 0);
  std::string linelayout;
  int32 linelayoutvalid = 0;
  int32 partlayoutset = 0;  // the statement's layout is in linelayout

  // Labels and GOSUB return points of the main pass.
  int32 returnpointcounter = 1;  // next return-point number; 1 at each main pass
  int32 namelabelmode = 0;       // one-shot input of checklabelname: "name:" at a statement start
  // Lists of upper-case names, each followed by elementseparator and led by one:
  // names compiled as SUB calls although written like labels, and names to read
  // as labels in a further pass (kept across further passes).
  std::string ambiguouslabels = "\r";
  std::string resolvedlabels = "\r";

  // Tokeniser requests and results (lineformat).
  int32 prepassactive = 0;
  int32 databytecount = 0;
  int32 linecontinued = 0;
  std::string commentlayout;
  int32 staticrequested = 0;
  int32 dynamicrequested = 0;
  std::string includerequested;

  // Source reader.
  std::string sourcebuffer;
  int32 sourcepos = 0;

  // The editor message, as lineformat uses it to fetch continuation lines;
  // the editor installs editormain when it starts.
  int32 editormode = 0;
  std::string editorrequest;
  std::string editorreply;
  int32 editorerrorcode = 0;
  int32 (*editormain)() = nullptr;
};

extern CompilerState compiler;

// Chooses the three separators: CHR$(13), CHR$(10), CHR$(26), or in debug mode
// CHR$(250), CHR$(249), CHR$(179).
void setseparators(int32 debug);

// Joins a statement's layout text to linelayout (one element separator between)
// and marks the statement's layout as set.
void appendlayout(const std::string &text);
