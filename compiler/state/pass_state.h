// The state of one pass, `compiler.pass` (the pre-pass or the main pass).
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>
#include "compiler/source/fragments.h"
#include "compiler/state/limits.h"

// An array that STATIC name() listed in the routine: its name as written, its
// type name as listed (symboltypename) and how its type was given (0 AS, 1 a
// suffix or the first letter).
struct StaticArrayEntry {
  std::string name, listed;
  int32 method = 0;
};

// Starts fresh (start) at compilestart, before the pre-pass, and again at
// startmainpass, before the main pass.
struct PassState {
  PassState();

  // Scope being compiled.
  int32 currentsubnumber = 0;
  std::string currentsubname;
  int32 currentsubline = 0;         // source line of its SUB or FUNCTION line
  std::string defaultsuffix[28];    // 1..26 for A..Z, 27 for "_"
  std::string defaulttypename[28];  // the same letters' type names
  Fragment declarefile = Fragment::Global;
  int32 chaincodeflag = 0;                                                        // 1 while COMMON code is written
  int16 dynamicarrays = 0;                                                        // 1 after $DYNAMIC
  int32 lowerbounddefault = 0;                                                    // OPTION BASE
  int16 mainmoduleclosed = 0;                                                     // set by closemainmodule
  std::vector<StaticArrayEntry> staticarrays;                                     // the routine's STATIC name() arrays
  std::vector<int32> suffixswaplist = std::vector<int32>(MAXSUFFIXSWAPS + 1, 0);  // SHARED in the routine
  int32 suffixswapcount = 0;
  std::vector<int32> sharedintoroutine;  // ids that SHARED marked for the routine alone

  // Block stack, 0 to MAXBLOCKS; TYPE and DECLARE LIBRARY blocks.
  std::vector<int16> blocktype = std::vector<int16>(MAXBLOCKS + 1, 0);
  std::vector<int16> blockelse = std::vector<int16>(MAXBLOCKS + 1, 0);
  std::vector<int64> blocknumber = std::vector<int64>(MAXBLOCKS + 1, 0);
  std::vector<int32> blockcounter = std::vector<int32>(MAXBLOCKS + 1, 0);
  std::vector<int32> blockline = std::vector<int32>(MAXBLOCKS + 1, 0);
  int32 blocklevel = 0;
  int32 typeblockstate = 0;
  int32 libraryblockstate = 0;

  // Lines: numbering and include files (0: the program's own text).
  int32 sourceline = 0;
  int32 includelevel = 0;
  int64 includedbytes = 0;  // of the files included so far
  std::vector<int32> includelinenumber = std::vector<int32>(MAXINCLUDELEVEL + 1, 0);
  std::vector<std::string> includefile = std::vector<std::string>(MAXINCLUDELEVEL + 1);
  std::string includecontext;  // " in line n of f included ..."
  // The first line of each program line continued with "_", by its last line.
  std::map<int32, int32> continuedfrom;
  // The line in hand as the error report shows it.
  std::string prepassline;  // an element list once formatted
  std::string errorfragment;
  int16 openfailmarker = 0;

  // Tokeniser requests (lineformat).
  int32 prepassactive = 0;
  int32 databytecount = 0;
  int32 staticrequested = 0;
  int32 dynamicrequested = 0;
  std::string includerequested;

  // GOSUB return points and labels of the main pass.
  int32 returnpointcounter = 1;  // next return-point number
  // The plain RETURNs of the routine in hand: each jumps to the routine's one
  // dispatcher and, when the dispatcher raises error 3, back to its own place.
  int32 returnsitecounter = 1;     // next RETURN place number, over the whole program
  std::vector<int32> returnsites;  // the places of the routine in hand
  // Upper-case names compiled as SUB calls although written like labels.
  std::set<std::string> ambiguouslabels;
  // The temporaries that values passed to by-reference parameters go through,
  // declared once per routine (0: the main module) and C type; each statement
  // takes them from the first (argumenttemporary).
  std::map<std::pair<int32, std::string>, std::vector<std::string>> argumenttemporaries;

  // A fresh record with every letter SINGLE.
  void start();
};
