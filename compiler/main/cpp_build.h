// The C++ build: the end of a compile, the build-line edits of the "LNX" and "WIN"
// templates, the scripts that repeat a build by hand, the run of the toolchain in
// internal/c and the test of its result.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>
#include "compiler/source/source.h"
#include "compiler/state/subsystem_records.h"
#include "runtime/base/types.h"

// What the build line needs of the compile.
struct BuildLineFacts {
  int32 instance = 1;  // tempfolderindex
  int64 datasize = 0;  // DATA bytes; 0: no DATA object
  int32 datainline = 0;
  std::string buildtempfolder;  // the temporary folder as seen from internal/c
  std::string linkoptions, linklibraries;
};

// The "LNX" and "WIN" build lines from a template's first line, without the
// output path (append quotepath of it).
std::string lnxbuildline(const std::string &templateline, const BuildLineFacts &f);
std::string winbuildline(const std::string &templateline, const BuildLineFacts &f);
// The DATA object command: the makedat template followed by data.bin and data.o.
std::string makedatcommand(const std::string &templateline, const BuildLineFacts &f, const std::string &ostag);

// Lines of the scripts that repeat a build from the temporary folder.
std::vector<std::string> recompilebatlines(const std::string &buildline);
std::vector<std::string> recompileshlines(const std::string &buildline);
std::vector<std::string> recompilecommandlines(const std::string &buildline);
// The Mac launcher beside the executable.
std::vector<std::string> startcommandlines(const std::string &exename);
// The Windows retry: the batch lines and the two commands that copy and start the
// runner (t: instancenumbertext).
std::vector<std::string> winretrybatchlines(const std::string &buildline, const std::string &t);
std::string winretrycopycommand(const std::string &t);
std::string winretryruncommand(const std::string &t);
// A failed Windows build is retried when it failed within 4 seconds.
bool winretrydue(double now, double buildstarttime);

// Reuse of the last build. The fingerprint of a build line over the generated
// files (and the DATA bytes of their folder) and the files of toolfolder that the
// line names; the build is current when keyfile holds the same fingerprint for
// exename as it is now.
std::string buildfingerprint(const std::string &line, GeneratedFiles &files, const std::string &toolfolder);
bool buildiscurrent(const std::string &key, const std::string &keyfile, const std::string &exename);
void buildremember(const std::string &key, const std::string &keyfile, const std::string &exename);

// The cache of the objects of a build in parts (build_reuse.cpp): the key of a
// unit built by a line (unitkeys: of several units, each file they include read
// once); whether the entry of a key in cachefolder (ending in
// '/') is sound, its object then written to object (an unsound entry is
// removed); and an object kept under its key, the cache's least recently used
// entries removed past bound bytes.
const char *const OBJECT_CACHE_FOLDER = "internal/cache/";
const int64 OBJECT_CACHE_BYTES = 256ll << 20;
std::string unitkey(const std::string &line, const std::string &unit, const std::string &toolfolder);
std::vector<std::string> unitkeys(const std::string &line, const std::vector<std::string> &units,
                                  const std::string &toolfolder);
bool cachedobject(const std::string &cachefolder, const std::string &key, const std::string &object);
void keepobject(const std::string &cachefolder, const std::string &key, const std::string &object, int64 bound);
// Before a build in parts: the units of the line (the shell, shell.o) and of
// parts.txt (partN.cpp, partN.o) whose objects the cache holds get them in
// tempfolder, and parts.txt names those objects in their place (shell.o for the
// shell); the keys and objects of the others are returned, to be kept once built.
std::vector<std::pair<std::string, std::string>> usecachedobjects(const std::string &line,
                                                                  const std::string &tempfolder,
                                                                  const std::string &toolfolder,
                                                                  const std::string &cachefolder);

// The level of each unit (unit_levels.cpp), from the routine records: that of
// the code of each routine and segment by its head (Quick: it runs once for each
// call from code that runs once, -O0; Loops: it loops, -Og; Hot: code that loops
// calls it, or it recurses, -O2), and the main module's; the highest of the
// routines whose heads lines from..to hold, and of level. A unit that starts with
// levelmark of its level builds at it (internal/c/program_build.sh reads the mark).
enum class UnitLevel : uint8 { Quick, Loops, Hot };
const char *const UNIT_LEVEL_MARK = "// unit level ";
struct UnitLevels {
  std::map<std::string, UnitLevel> heads;
  UnitLevel main = UnitLevel::Quick;
};
UnitLevels unitlevels(const RoutineRecords &records);
UnitLevel linelevel(const std::vector<std::string> &lines, size_t from, size_t to, const UnitLevels &levels,
                    UnitLevel level = UnitLevel::Quick);
std::string levelmark(UnitLevel level);

// A large program in parts (build_parts.cpp). Above LARGE_MAIN_BYTES of main.txt
// (the bound at which internal/c/program_build.sh lowers the level of a unit
// without a mark; a test holds them equal) the routines are split into parts of consecutive
// routines, cut by partbounds from the program alone. writebuildparts returns the
// number of parts (0: one unit; -1: the files could not be written). It writes
// only the parts' files whose text changed and removes those of parts no longer
// there; removebuildparts deletes every file of an earlier split (buildpartsfile
// names them) and dropbuildpartslist only its list, so that the runner builds one
// unit until writebuildparts lists the parts again. A part's fixed cost (the
// header and the end of the unit, about 0.1 s) is that of about 9,000 bytes of
// routines at -Og, so a part holds at least PART_MIN_BYTES; PART_MAX_BYTES bounds
// the longest unit of a program of a few parts.
const size_t LARGE_MAIN_BYTES = 16000;
const size_t PART_MIN_BYTES = 10000;
const size_t PART_SPAN_BYTES = 24000;
const size_t PART_MAX_BYTES = 50000;
// A part starts at one of the first lines of the routines of partheads: those
// whose frame is counted, and the main module's segments. The lines of
// global.txt and regsf.txt are known by the records of their writers (globals,
// and the routines' prototypes and libraryprototypes of routines). Each part's
// source and the shell's main.txt start with the mark of their level (levels); a
// program of one unit past LARGE_MAIN_BYTES only when nothing in it loops.
// The positions' records (compiler.positions) place the numbers of each part's lines.
int32 writebuildparts(GeneratedFiles &files, const RoutineRecords &routines, const GlobalRecords &globals,
                      const UnitLevels &levels, const PositionRecords &positions);
std::vector<std::string> partheads(const RoutineRecords &records);
void removebuildparts(const std::string &tempfolder);
void dropbuildpartslist(const std::string &tempfolder);
bool buildpartsfile(const std::string &name);
// A file of the build as lines (none when it cannot be read; found says which);
// whether a main.txt of these lines is past LARGE_MAIN_BYTES; the characters of
// C++ names.
std::vector<std::string> generatedlines(const std::string &path, bool *found = nullptr);
bool largemainmodule(const std::vector<std::string> &main);
inline bool namestart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
inline bool namechar(char c) { return namestart(c) || (c >= '0' && c <= '9'); }
// The index of the quote that closes the C++ text quoted from text[open] (a '"' or
// '\''), past its escapes; text.size() when none does.
inline size_t quotedend(const std::string &text, size_t open) {
  size_t i = open + 1;
  for (; i < text.size() && text[i] != text[open]; i++)
    if (text[i] == '\\') i++;
  return i < text.size() ? i : text.size();
}
// Its steps: the extern form of global.txt's lines as their records give it
// (false for a line that no writer recorded), whether regsf.txt's lines are
// prototypes alone (each a routine's or a library's that defines nothing), the
// lines of main.txt that are one of the heads, and the first routine of each part
// for routines of these sizes and heads (their first lines), with the count of
// routines at the end.
bool externdeclarations(const std::vector<std::string> &globals, const GlobalRecords &records, std::string &header);
bool prototypesallowparts(const std::vector<std::string> &prototypes, const RoutineRecords &records);
std::vector<size_t> routinestarts(const std::vector<std::string> &main, const std::vector<std::string> &heads);
std::vector<size_t> partbounds(const std::vector<size_t> &sizes, const std::vector<std::string> &heads);
// A part's source positions (part_positions.cpp), where the records of the lines
// place them: the positions of a line (those on record, none for a line of a
// known shape, nullptr when not known); the bytes of a line without the digits
// of its event checks' line numbers and its statement labels (the size the cut
// sees, which lines added before it leave alone); those numbers of a part's
// lines made relative to its first ones, with its first line in linebase (false
// when it holds no event check, or a line whose positions are not known, and
// then the lines as they were), from the lines' shapes and the records or from
// the positions found.
const std::vector<PositionSite> *positionsof(const std::string &line, const BlockShape &shape,
                                             const PositionRecords &records);
size_t positionfreesize(const std::string &line, const PositionRecords &records);
size_t positionfreesize(const std::string &line, const std::vector<PositionSite> *sites);
bool relativepositions(std::vector<std::string> &lines, const BlockShapes &shapes, const PositionRecords &records,
                       int64 &linebase);
bool relativepositions(std::vector<std::string> &lines, const std::vector<const std::vector<PositionSite> *> &found,
                       int64 &linebase);

// A large main module as several functions (main_segments.cpp): above
// LARGE_MAIN_BYTES of main.txt, a main module of at least two segments of about
// SEGMENT_BYTES is cut into functions that its frame calls, between its
// statements and inside its long blocks; the main module's
// declarations move to global.txt and the functions' prototypes to regsf.txt.
// splitmainmodule does it on the generated files and returns the number of
// functions (0: left whole); mainsegments does it on the files' lines.
const size_t SEGMENT_BYTES = 30000;
// The jumps, labels, declarations and event checks of the lines are those their
// emitters recorded, and their braces the shapes their emitters gave them
// (BlockShape, one a line of main, data, ret and each file of the frame's
// jumps): a line whose shape is not known leaves the function whole.
struct FrameJumps {
  Fragment fragment;
  std::vector<std::string> lines;
  BlockShapes shapes;
};
struct MainModuleText {
  std::vector<std::string> main, data, ret, globals, prototypes;
  BlockShapes mainshapes, datashapes, retshapes;     // (kept in step with main and data)
  std::vector<FrameJumps> framejumps;                // mainerr.txt, the event jumps, runline.txt
  const JumpRecords *jumps = nullptr;                // what the lines hold: their jumps and labels,
  const DeclarationRecords *declarations = nullptr;  // their declarations and includes,
  const CheckRecords *checks = nullptr;              // their event checks
  PositionRecords *positions = nullptr;              // and their source positions, kept true
  std::vector<RoutineRecord> segments;               // the functions made
  GlobalRecords *moved = nullptr;                    // records the declarations moved to globals
  const std::set<std::string> *loopexits = nullptr;  // the labels after loops (the segments' loops)
};
bool mainsegments(MainModuleText &t, size_t segmentbytes);
// (the segments' records go first into records, those of routines' segments last)
int32 splitmainmodule(GeneratedFiles &files, RoutineRecords &records, const JumpRecords &jumps,
                      const DeclarationRecords &declarations, const CheckRecords &checks, GlobalRecords &globalrecords,
                      PositionRecords &positions, size_t segmentbytes = SEGMENT_BYTES);
// A long routine is cut the same way (vxsegN_NAME): routinesegments does it on
// the routine's lines and their shapes, as its record gives their frame, with
// the files main.txt includes and their shapes (its data file gets the locals
// its frame keeps; the lines it writes have no shape known), the global
// declarations and the prototypes, and adds the records of the functions it
// makes to segments (and those of the declarations it moves to globals to
// moved, when given).
bool routinesegments(std::vector<std::string> &routine, BlockShapes &shapes, const RoutineRecord &record,
                     const JumpRecords &jumps, const DeclarationRecords &declarations, const CheckRecords &checks,
                     std::map<std::string, std::vector<std::string>> &included,
                     const std::map<std::string, BlockShapes> &includedshapes, std::vector<std::string> &globals,
                     std::vector<std::string> &prototypes, std::vector<RoutineRecord> &segments, size_t segmentbytes,
                     GlobalRecords *moved = nullptr, PositionRecords *positions = nullptr);

// What the loop pass reads of the main pass: the FOR loops, the jumps and labels
// written, the numeric variables declared behind a pointer (C name -> C type)
// and the calls written.
struct LoopPassRecords {
  const std::vector<LoopRecord> *loops;
  const JumpRecords *jumps;
  const std::map<std::string, std::string> *pointers;
  const std::vector<CallFact> *calls;
  const std::vector<VariableUse> *uses;
  const LoopLines *lines;
  const CheckRecords *checks;
  // Where the line of a rewritten loop's exit label gets its record again, the
  // loop's block closing on it (nullptr: nowhere).
  JumpRecords *kept = nullptr;
  PositionRecords *positions = nullptr;  // the event checks it wraps go on record
};
// Each pass over main.txt's lines below that is given their shapes (BlockShape,
// one a line) keeps them in step with the lines it leaves: a line it writes
// gets the shape it knows, or none known; shapes not in step with the lines
// come back empty.
// Rewrites the FOR loops of main.txt's lines that may work on local copies of
// their variables (see loop_registers.cpp), the loops found by their records;
// false when it changed nothing.
bool cacheloopvariables(std::vector<std::string> &main, const LoopPassRecords &records, BlockShapes *shapes = nullptr);
// Drops from the routines of main.txt the pool's save and restore and the edge
// to the GOSUB dispatcher where they change nothing, and bounds by the stack
// instead of the frame count the depth of a routine that holds nothing outside
// its stack frame (see routine_frames.cpp), by the records of the routines (each
// gets its pool) and the names of the data and free files a line of which takes
// from the pools (compiler.poolfiles), the lines known by the roles of their
// shapes (a routine with lines not on record, or with no shapes, keeps its
// frame); it returns the number of routines it changed.
int32 trimframes(std::vector<std::string> &main, RoutineRecords &records, const std::set<std::string> &poolfiles,
                 BlockShapes *shapes = nullptr);
// The files that main.txt's lines include, by the include records of the lines
// (those there are not left out).
std::map<std::string, std::vector<std::string>>
includedfiles(GeneratedFiles &files, const std::vector<std::string> &main, const DeclarationRecords &declarations);
// Gives each routine of main.txt that holds nothing outside its stack frame,
// takes numbers alone, declares no static and is at most VALUE_TWIN_MAX_BYTES
// long a twin that takes them by value, where some call passes values alone, and
// makes such calls call the twin (see value_arguments.cpp); regsf.txt gets the
// twins' prototypes and records their records (twin, and of: the routine).
// passvaluearguments does it on the lines of main.txt and regsf.txt, the calls
// found by their callers' records (valuecalls), and returns the number of twins.
// A line it rewrites keeps what the records known by a line's text hold of it
// (kept: its jumps and label, its check, its positions), moved with the edits.
const size_t VALUE_TWIN_MAX_BYTES = 2000;
struct KeptLineRecords {
  JumpRecords *jumps = nullptr;
  CheckRecords *checks = nullptr;
  PositionRecords *positions = nullptr;
  BlockShapes *shapes = nullptr;  // the shapes of main.txt's lines, kept in step
};
int32 passvaluearguments(std::vector<std::string> &main, std::vector<std::string> &prototypes, RoutineRecords &records,
                         const KeptLineRecords &kept = {});
int32 passvaluearguments(GeneratedFiles &files, std::vector<std::string> &main, RoutineRecords &records,
                         const KeptLineRecords &kept = {});
// Drops from main.txt's lines the event check of each IF or CASE condition that
// cannot raise an error, where no error can be pending and the statement after it
// has its own (see condition_checks.cpp); the checks are known by the main pass's
// records of them. Returns their number.
int32 dropconditionchecks(std::vector<std::string> &lines, const CheckRecords &checks, BlockShapes *shapes = nullptr);
// Puts before it the event check of the last statement on a path through a
// routine of main.txt that holds nothing outside its stack frame, where the
// statement calls only twins of routines of the program (value_arguments.cpp)
// and can raise no error of its own (see condition_checks.cpp); movetailchecks
// does it on main.txt's lines with the routines' and the checks' records, and
// returns the number of checks moved; the line of each check moved goes on record
// in positions. The frames are known by the lines' shapes, kept in step: without
// them none moves.
int32 movetailchecks(std::vector<std::string> &lines, const RoutineRecords &records, const CheckRecords &checks,
                     PositionRecords &positions, BlockShapes *shapes = nullptr);
// End of the compile: every file closed, the instance's claim held again.
void endofcompile();
// What the build does to the generated files before the toolchain runs, in two
// steps around the test of the last build (tools/golden_dump.cpp runs both), on
// the files in memory (generatedfiles()): generatedpasses runs the passes over
// main.txt; buildunits cuts a large main module into functions and a large
// program into parts, then the folder receives each file that changed, and
// returns the number of parts (-1 when a file could not be written, said in the
// build log).
void generatedpasses();
int32 buildunits();
// Builds outputname + exeextension in the installation folder (the current folder)
// from the generated files. The executable is written under a temporary name and
// renamed over the old one only when the build succeeded. Sets buildfailed.
void runcppbuild();
// The console road after the compile: the preparation, the build, the message and
// the end of the process (exit code 1 when the build failed).
[[noreturn]] void consolebuild();
// The text that reports a failed build on the editor road.
std::string buildfailedtext();
