// The records of the compiler's subsystems that the compiler state holds (the
// declarations, the expressions, the built-ins' argument match, the statement
// families, the build): each lives between the calls of its subsystem.
#pragma once
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>
#include "compiler/source/fragments.h"
#include "compiler/state/call_facts.h"
#include "runtime/base/types.h"

// State of the declaration layer that lives between calls.
struct DeclState {
  // The idtable index of the existing array that the last DIM or REDIM named again,
  // 0 for a new array; set by every array declaration.
  int16 existingarray = 0;
  // 1 while a STATIC declaration has the Data and Free fragments (and declarefile) pointed at the
  // main-level files; 0 when they are the scope's own.
  int32 routedtomain = 0;
};

// State of the expression compiler that lives between calls; the main module sets
// operationorderlevel to 0 when a compile starts.
struct ExprState {
  int32 operationorderlevel = 0;  // nesting of fixoperationorder calls under way
  int16 constantexpression = 0;   // cleared by evaluate for names and calls
  // Counts the pieces of compiled value text that can raise an error (an index
  // check, a built-in or library call, integer division, MOD, ^, a string join):
  // a store compares it before and after its value to know whether the value can
  // fail. A call of the program's own FUNCTION is no such piece: the callee's own
  // checks handle an error raised inside it.
  int32 failpoints = 0;
};

// Results of the last separatearguments call. Slots are numbered from 1 by
// argument position; layout slot argcount + 1 holds the pieces after the last
// argument. The vectors always hold at least 101 slots (0 to 100) and grow with
// the call.
struct ArgumentMatch {
  // The argument's words (as written), the chosen alternative's number for a
  // keyword choice, or the one word "NULL" for an argument or choice left out.
  std::vector<std::vector<std::string>> matchedargs;
  // 1 where the argument or choice was left out. This, not the text "NULL", is what
  // tells a left-out argument from a variable named NULL.
  std::vector<int16> matchedleftout;
  // Layout pieces written before each argument: one character holding the length,
  // then the text as the layout spells it; a written choice ends with CHR$(0).
  std::vector<std::string> matchedlayout;
  // The mask bit of the optional part that holds each argument, 0 for none: the
  // bit a call takes out of the mask when it passes the argument in another way.
  std::vector<int32> matchedpassbit;
  // Set to 1 with the message "Syntax error" when the arguments do not fit the
  // layout; never cleared by the matcher.
  int32 layouterrorflag = 0;
  std::string layouterrormessage;
};

// The handler numbers of the trap kinds so far; 0 at every compile start.
struct EventTrapCounters {
  int32 timerhandlercount = 0, keyhandlercount = 0, strighandlercount = 0;
};

// The scope of a label defined between the routines, which RESTORE alone reaches.
constexpr int32 LABELSCOPE_DATAONLY = -2;
// One label or line number (labels and line numbers, the label checks).
struct LabelEntry {
  uint8 labelstate = 0;   // 0 referenced only, 1 defined
  std::string labeltext;  // display text as first written
  int32 labelscope = 0;   // routine number, 0 main module, -1 not known, LABELSCOPE_DATAONLY
  int64 dataoffset = 0;
  uint8 restoreflag = 0;
  int32 firstuseline = 0;
  int32 refsubnumber = 0;
};
// The labels of a compile, entries 1 to count; the capacity doubles when full.
struct LabelTable {
  std::vector<LabelEntry> entries;
  int32 count = 0;
};

// The DECLARE LIBRARY blocks of a compile.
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
  // libraryfile is a shared object beside the program or in a folder of its
  // own: linked by name, so the program looks for it through its rpath.
  bool sharedbyname = false;
  std::string dllhandlename;  // handle of the last DYNAMIC library
  // What the build line adds for the libraries found: the -Wl,-rpath options and
  // the link files, each a quoted shell word.
  std::string linkoptions, linklibraries;
  // The routines of blocks that name no library, which only a header the program
  // already includes can declare: their C names and the lines that declare them.
  std::map<std::string, int32> headerroutines;
};

// An array that a COMMON statement declared: its name as written, its type name
// as listed (symboltypename), how its type was given (0 AS, 1 a suffix or the
// first letter) and the statement's SHARED mode.
struct CommonArrayEntry {
  std::string name, listed;
  int32 method = 0, shared = 0;
};

// The declaration statements' state between statements.
struct DeclarationState {
  int32 typeblockline = 0;  // main pass: source line of the last TYPE line
  int32 dynamicblock = 0;   // pre-pass: the open library block is DYNAMIC or CUSTOMTYPE
  int32 deftypefromprepass = 0;
  // Declaration modes of the DIM family (declarevariable reads the others in `compiler.line.statement`).
  int32 declarationkind = 0;  // 1 DIM or COMMON, 2 REDIM, 3 STATIC
  int32 commonmode = 0;
  // Arrays declared by COMMON, in their order.
  std::vector<CommonArrayEntry> commonarrays;
};

// How the statement in hand named its routine, and the return of the routine in hand.
struct ProcedureState {
  // How the statement named its SUB: 0 without CALL, 1 CALL name(arguments),
  // 2 CALL name alone.
  int32 callform = 0;
  // 1 when INTERRUPT or INTERRUPTX was written without CALL.
  int32 callwithoutkeyword = 0;
  // GET # or PUT # of a FIELD record: 1 for GET, 2 for PUT, else 0.
  int32 fieldmode = 0;
  // The FUNCTION in hand's return statement, written at its end ("" for a SUB).
  std::string returntext;
};

// What the main pass knows of each routine it emits, kept for the passes after
// it, which read these records rather than the generated text. A parameter as
// the C function takes it: its C type ("int32", "vxs", "void" for a user type,
// "ptrszint" for an array's descriptor), its C name, and whether it comes
// through a pointer.
struct RoutineParameter {
  std::string ctype, name;
  bool reference = true;
};
// A call of one of the program's routines whose every argument is a number that
// the caller stores in a temporary of its own for the callee to point at
// ("&(passN=VALUE)"): the callee's C name, the call as written (its name to its
// closing bracket) and the values, in order.
struct ValueCall {
  std::string callee, text;
  std::vector<std::string> values;
};
struct RoutineRecord {
  std::string name;       // the C function's name, "FUNC_TWICE"
  std::string head;       // the line of main.txt that opens its body, "...){"
  std::string prototype;  // its line of regsf.txt, "...);"
  int32 number = 0;       // its own files dataN.txt, freeN.txt, retN.txt (0: none)
  std::vector<RoutineParameter> parameters;
  bool gosub = false;          // a RETURN of its own jumps to its dispatcher
  bool staticroutine = false;  // SUB ... STATIC
  // Its code takes from the string pool or conventional memory, or may: a call
  // it writes makes a string temporary or takes an address or pool memory, its
  // code reaches the pools' memory itself, or a statement of it is one whose
  // compiler does not record its calls. What its data and free files take is
  // known by their names (compiler.poolfiles).
  bool takes = false;
  // Set by the frame pass: it takes from the string pool or conventional memory
  // (or may), so its frame saves and restores them and is counted.
  bool pool = true;
  // What its head holds between its locals' macro and its data include: the
  // frame's own locals (the marks of the pool it frees), which the frame pass
  // drops with the save; and whether the head tests an entry to its dispatcher,
  // which the frame pass drops where no RETURN can jump there.
  std::vector<RoutineParameter> framelocals;
  bool dispatchentry = true;
  bool twin = false;     // a by-value twin of another routine (value_arguments.cpp)
  bool segment = false;  // a function of a cut main module or routine (main_segments.cpp)
  // A segment's routine (its name, empty for the main module's), or a twin's.
  std::string of;
  // Its code or its files declare a static of their own, which a copy of the
  // routine would hold apart.
  bool statics = false;
  // The calls it writes that pass values alone, in the order written.
  std::vector<ValueCall> valuecalls;
  // What the build's level of its unit reads: whether it holds a loop (FOR, DO,
  // WHILE, a GOTO to a label above it, RUN), and the C names of the program's
  // routines it calls. A segment of the main module: whether its own lines are
  // inside a loop, or code inside a loop or the frame's jumps jump into it.
  bool loops = false;
  std::set<std::string> calls;
};
struct RoutineRecords {
  std::vector<RoutineRecord> routines;  // as emitted, then the build's twins and segments
  // The functions that DECLARE LIBRARY declares in regsf.txt by their C name.
  std::vector<std::string> libraryroutines;
  // The lines of regsf.txt that DECLARE LIBRARY writes that declare a function or
  // its type and define nothing; its other lines (includes, pointers to the
  // functions) keep the program in one unit.
  std::set<std::string> libraryprototypes;
  // The routine being compiled (the last one opened), or nullptr in the main module.
  RoutineRecord *current(const std::string &currentsubname) {
    return currentsubname.empty() || routines.empty() ? nullptr : &routines.back();
  }
  // The loops and calls of the main module (its name and head stay empty).
  RoutineRecord mainmodule;
  // The labels written after each loop's block (its EXIT's target), by which the
  // cut of a main module knows the lines of its loops.
  std::set<std::string> loopexits;
  // The record whose loops and calls the code in hand adds to: the routine's, or
  // the main module's.
  RoutineRecord &inhand(const std::string &currentsubname) {
    RoutineRecord *r = current(currentsubname);
    return r ? *r : mainmodule;
  }
};

// The kinds of main.txt's lines that the paths between the event checks follow,
// as their writers give them (CheckPaths::next); every other line is Other.
enum class MainLine : uint8 {
  Other,
  StatementStart,  // "do{" or "{", a statement's frame
  StatementLabel,  // "S_N:;"
  Check,           // an event check
  IfCondition,     // the "if (...){" of an IF, which opens its block
  Condition,       // the "if (...){" of a CASE
  Else,            // "}else{" of an IF block
  EndIf,           // the "}" of END IF
  RoutineStart,    // a routine's test of a pending error
  DispatchEntry,   // the edge to its GOSUB dispatcher
  RoutineEnd,      // the jump to its end that END SUB or END FUNCTION writes
};

// A numeric variable as the main pass's code uses it, noted where its C name is
// written (noteuse): its value through its pointer, read or stored ("*NAME"), or
// the pointer itself given away (a by-reference argument, an address taken);
// Memory is memory reached through a pointer of unknown origin (a user type's
// field, a fixed-length string's bytes), which may be any variable's (name "").
// In a line's marks (LoopLines) also a FOR statement's temporary by its name
// (Reference where its address is taken) and the event check "evnt(N);".
enum class UseKind : uint8 { Value, Store, Reference, Memory, Temporary, Event };
struct VariableUse {
  UseKind how = UseKind::Value;
  std::string name;  // the C name of its pointer, "__LONG_I"
};

// The lines of main.txt written while a FOR loop is open, for the loop pass,
// which rewrites them from these records: what each holds that the pass renames
// or puts its write-back around (a variable's use "*NAME", a temporary, the
// event check), at [at, at + size) of the line; whether its statement had
// noted a call when it was written; its kind. A mark is noted before its line
// is written (notemark) and placed in the line that holds its text. A line is
// known by its text, which alone makes what it holds.
struct LineMark {
  UseKind how = UseKind::Value;
  size_t at = 0, size = 0;
  std::string name;  // the variable's or temporary's C name, or the event check
};
struct LoopLine {
  std::vector<LineMark> marks;  // left to right
  bool calls = false;
  MainLine kind = MainLine::Other;
};
struct LoopLines {
  std::unordered_map<std::string, LoopLine> lines;
  int32 open = 0;  // the FOR loops open
  // The marks noted for lines not yet written: kind, name and the text written.
  struct Pending {
    UseKind how;
    std::string name, text;
  };
  std::vector<Pending> pending;
  // The line's record, or nullptr for a line not written inside a loop.
  const LoopLine *find(const std::string &text) const {
    auto l = lines.find(text);
    return l == lines.end() ? nullptr : &l->second;
  }
  // Records a line of main.txt as it is written (emit), its marks from those pending.
  void written(const std::string &text, MainLine kind, bool calls);
};

// What the main pass knows of each FOR loop it emits, for the loop pass after
// it (loop_registers.cpp). Its temporaries are fornext_valueN, fornext_finalvalueN,
// fornext_stepN and fornext_step_negativeN, statics of the main module or a
// routine's own; its lines are found by their text as emitted.
struct LoopRecord {
  int64 number = 0;                 // N of its temporaries
  int64 block = 0;                  // B of its exit label fornext_exit_B
  std::string variable;             // the C name of the variable's pointer, "__LONG_I"
  std::string vartype;              // the variable's C type, "int32"
  std::string valuetype, steptype;  // the C types of its value and limit, and of its step
  // The limit and step where they are numeric literals, as written in the C++
  // ("5000", "-1", "1.5E+0"); "" for any other expression.
  std::string limit, step;
  bool routine = false;  // the temporaries are a routine's own, not statics
  // Its first line (the start's store), its increment's line and its last line
  // (the exit label).
  std::string first, increment, exit;
  // Its code's jumps and labels: those of compiler.jumps.written from jumps to
  // endjumps were written inside it.
  size_t jumps = 0, endjumps = 0;
  // Its code's calls: those of compiler.calls from calls to endcalls.
  size_t calls = 0, endcalls = 0;
  // Its code's variable uses: those of compiler.uses from uses to enduses.
  size_t uses = 0, enduses = 0;
};

// The event checks the main pass emits, by their line of main.txt, for the
// passes after it: what each one ends (a statement, a condition that retries
// its statement on an error, a label), the source line it reports and the
// statement a condition's retries. A statement that needs no check (an
// assignment that cannot fail) is recorded by its last line, as Unchecked.
enum class CheckKind { Statement, Condition, Label, Unchecked };
struct CheckRecord {
  CheckKind kind = CheckKind::Statement;
  int32 line = 0, statement = 0;
  // A condition's: that of an IF or a CASE that calls nothing, so it cannot fail
  // (quiet), and that stands straight after a check or the start of a routine, so
  // that no error is pending before it (afteracheck).
  bool quiet = false, afteracheck = false;
  // A statement's: the form of its frame, a loop that runs it again when RESUME
  // retries it ("do{" ... "if(!vxevent)break;evnt(N);}while(r);"), or, where the
  // program has no RESUME that retries, a block ("{" ... "if(vxevent){evnt(N);}}").
  bool loop = true;
  // A statement's, over the statements that end with the same line (one source
  // line), apart for those straight after an ELSE ([1]) and the others ([0]):
  // how many, and how many of them are the last of a path through their routine
  // (after them only the ends of IF blocks before the routine's end), stand after
  // a line after which no error is pending, are one line long, and store to a
  // plain variable or call a SUB, calling nothing but the program's routines
  // (callees), each with values alone, and nothing else that can fail; routine
  // is the C name of the routine they lie in.
  int32 occurrences[2] = {0, 0}, tails[2] = {0, 0};
  std::string routine;
  std::set<std::string> callees;
  // A condition's: the statement written straight after its check, where that
  // statement runs on to its own check (each of its jumps goes to a label of its
  // own): that check's line, and how many lines after the condition's check it
  // stands (the statement's lines, its start and its check among them); "" else.
  std::string next;
  size_t nextlines = 0;
  bool tail(bool afterelse) const { return occurrences[afterelse] > 0 && tails[afterelse] == occurrences[afterelse]; }
};
// The check records by their line's text (each pass looks up its lines one by one).
using CheckRecords = std::unordered_map<std::string, CheckRecord>;

struct WrittenJump;
// The main pass's walk along the paths of the lines it writes to main.txt, which
// fills the facts of the check records above as it goes (compiler/state/check_paths.cpp).
struct CheckPaths {
  MainLine next = MainLine::Other;                                           // the kind of the next line written
  bool nextquiet = false;                                                    // a Condition's: it calls nothing
  MainLine recent[3] = {MainLine::Other, MainLine::Other, MainLine::Other};  // the last first
  // The IF blocks open in the routine: whether the condition is quiet and after a
  // check, and the tail candidates of the branches closed so far.
  struct IfBlock {
    bool quiet = false;
    std::vector<std::pair<std::string, bool>> ends;
  };
  std::vector<IfBlock> ifs;
  // The statement checks whose statements are tail candidates, with nothing after
  // them on their path so far but the ends of IF blocks.
  std::vector<std::pair<std::string, bool>> current;  // with whether after an ELSE
  bool inroutine = false;
  // The last condition written: quiet and after a check.
  bool conditionquiet = false, conditionafter = false;
  // The statement in hand since its frame's start (open until a check): whether no error
  // is pending before it, and the lines it has written.
  bool statementopen = false, statementclean = false, statementafterelse = false;
  bool endsstatement = false;  // the last check ends such a statement
  int32 statementlines = 0;
  // The check of the condition written last, while no line has followed it; the
  // condition whose check the statement in hand follows straight ("" for none),
  // the first of its jumps and labels (of JumpRecords::written) and how many lines
  // it has written, its start and its check among them.
  std::string lastcondition, statementcondition;
  size_t statementjumps = 0, statementsize = 0;

  // Notes a line written to main.txt, of the kind in next (which goes back to
  // Other); jumps is the number of jumps and labels written so far.
  void written(CheckRecords &checks, size_t jumps);
  // After a statement's check, written: a tail candidate where its facts allow
  // (form, the calls it wrote, the routine it lies in); and the next statement of
  // the condition before it where it runs on to its check (by the jumps and
  // labels written). r is the check's record in checks.
  void statementchecked(const std::string &check, CheckRecord &r, bool tailform, const std::vector<CallFact> &calls,
                        const std::string &routine, const std::vector<WrittenJump> &jumps, CheckRecords &checks);
};

// The jumps and labels the main pass writes, recorded by each emitter as it
// writes the line that holds them, for the cut of long functions
// (main_segments.cpp), which reads these and not the text. A jump is
// "goto TARGET;" or, with an empty target, "return NULL;", at [from,to) of its
// line (from is npos where the emitter's line did not hold the jump it named: the
// cut then leaves the function whole). A line is known by its fragment and its
// text, which alone make what it holds: the same text written twice holds the
// same jumps, and a pass that drops a line leaves a record no line reads.
// A jump's kind: a goto or "return NULL;" (a C++ break or continue of the loop
// around it is in its line's BlockShape).
enum class JumpKind : uint8 { Goto, Return };
// A line of a fragment as the records key it, and its hash.
using FragmentLine = std::pair<Fragment, std::string>;
struct FragmentLineHash {
  size_t operator()(const FragmentLine &l) const {
    return std::hash<std::string>()(l.second) ^ ((size_t)l.first * 0x9e3779b97f4a7c15ull);
  }
};
struct JumpSite {
  size_t from = 0, to = 0;
  std::string target;
  JumpKind kind = JumpKind::Goto;
};
struct JumpLine {
  std::string label;            // the label the line starts with, or ""
  std::vector<JumpSite> jumps;  // left to right
};
// The main pass's jumps and labels also in the order written (emitjumps): a
// jump's target or a label, and the fragment it went to; a FOR loop's record
// holds the range of them its code holds.
struct WrittenJump {
  Fragment fragment = Fragment::Main;
  std::string target;  // "" for "return NULL;"
  bool label = false;  // a label, not a jump
};
struct JumpRecords {
  std::unordered_map<FragmentLine, JumpLine, FragmentLineHash> lines;
  std::vector<WrittenJump> written;
  // The line's record, or nullptr for a line that holds no jump and no label.
  const JumpLine *find(Fragment f, const std::string &text) const {
    auto l = lines.find({f, text});
    return l == lines.end() ? nullptr : &l->second;
  }
};

// What a line of generated text opens and closes, as its emitter gives it where
// it writes the line (emitblock), for the cut of long functions: its braces left
// to right, each with the kind of block it opens, and among them the C++ breaks
// and continues and the case labels of a switch; a pair opened and closed on the
// line around none of those may be left out. A line's record is kept beside it,
// in the order of its file's lines, and the passes that insert, drop or rewrite
// lines keep the records in step (GeneratedFiles::shapes). A line no emitter
// gave a shape is not known: it may hold any brace, and the cut leaves its
// function whole.
enum class BlockKind : uint8 { Loop, Switch, Other, Lambda };
enum class BlockStep : uint8 { OpenLoop, OpenSwitch, OpenOther, OpenLambda, Close, Case, Break, Continue };
// The lines of a routine's frame that the frame pass drops or rewrites, as their
// emitters give them (routine_frames.cpp); every other line is None.
enum class FrameLine : uint8 {
  None,
  PoolSave,       // a save of one of the pool's pointers where the routine starts
  PoolRestore,    // its restore where the routine ends
  DispatchEntry,  // the edge to its GOSUB dispatcher
  CountedFrame,   // the count of its frame (ZELV_STATEMENT_LOCALS)
};
struct BlockShape {
  static constexpr uint8 MAXSTEPS = 6;
  bool known = false;      // its emitter gave it
  bool frame = false;      // it opens or closes a statement's frame
  bool continues = false;  // it continues an IF block ("}else{", "else ...")
  bool bare = false;       // the line is one brace alone ("{", "}")
  char end = 0;            // the brace that ends the line ('{', '}'), a pair's left out or not, or 0
  FrameLine role = FrameLine::None;
  uint8 size = 0;
  BlockStep steps[MAXSTEPS] = {};
  // A line its emitter knows: with no brace (or pairs left out), or with these
  // steps added in turn.
  static BlockShape none() {
    BlockShape s;
    s.known = true;
    return s;
  }
  // The common lines: "...{" that opens a block of kind k, "}" alone, "}else{",
  // and a line that ends with a pair it opens and closes ("if(x){...}").
  static BlockShape opens(BlockKind k) { return none().open(k).ending('{'); }
  static BlockShape closes() { return none().close().alone(); }
  static BlockShape elseline() { return none().close().open(BlockKind::Other).elsebranch().ending('{'); }
  static BlockShape balanced() { return none().ending('}'); }
  BlockShape &open(BlockKind k) { return step(BlockStep(uint8(BlockStep::OpenLoop) + uint8(k))); }
  BlockShape &close(int n = 1) {
    while (n-- > 0) step(BlockStep::Close);
    return *this;
  }
  BlockShape &label() { return step(BlockStep::Case); }
  BlockShape &leave(BlockStep exit) { return step(exit); }
  // The line ends with a brace: '{' or '}'; the one brace alone.
  BlockShape &ending(char brace) {
    end = brace;
    return *this;
  }
  BlockShape &alone() {
    bare = true;
    end = size && steps[size - 1] == BlockStep::Close ? '}' : '{';
    return *this;
  }
  BlockShape &framing() {
    frame = true;
    return *this;
  }
  BlockShape &elsebranch() {
    continues = true;
    return *this;
  }
  BlockShape &as(FrameLine r) {
    role = r;
    return *this;
  }
  // The braces it opens less those it closes, and the fewest open within it
  // (both from the depth before it, 0).
  int net() const;
  int lowest() const;

 private:
  BlockShape &step(BlockStep s) {
    // (a line of more steps than it holds is not known)
    if (size < MAXSTEPS) steps[size++] = s;
    else known = false;
    return *this;
  }
};
// What a step does to the depth.
inline int depthchange(BlockStep s) { return s <= BlockStep::OpenLambda ? 1 : s == BlockStep::Close ? -1 : 0; }
inline int BlockShape::net() const {
  int d = 0;
  for (uint8 i = 0; i < size; i++) d += depthchange(steps[i]);
  return d;
}
inline int BlockShape::lowest() const {
  int d = 0, low = 0;
  for (uint8 i = 0; i < size; i++) {
    d += depthchange(steps[i]);
    low = d < low ? d : low;
  }
  return low;
}
// The shapes of a file's lines, one a line in their order.
using BlockShapes = std::vector<BlockShape>;

// The declarations and includes the main pass writes into main.txt and the data
// files, recorded by each emitter as it writes the line (emitdeclaration,
// emitinclude), for the cut of long functions, which moves a function's
// declarations and keeps its includes without reading what the lines say. Any
// other line is a statement. A line is known by its fragment and its text.
// The include of the main module's RETURN switch ends the main module's body,
// before the brace that closes its function.
// A variable's line is "[static ]DECLARATOR[=INITIALISER];"; its emitter gives
// the parts it builds the line from, and one whose parts are not on record
// keeps its function whole.
enum class DeclarationKind { Variable, Include, ReturnSwitch };
struct DeclarationLine {
  DeclarationKind kind = DeclarationKind::Variable;
  bool parts = false;       // a Variable's parts below are on record
  bool isstatic = false;    // "static " before it
  std::string declarator;   // its type then its name: "vxs *x", "int32 n"
  std::string type, name;   // "vxs *", "int32"; "x", "n" (an include's: the file it names)
  std::string initialiser;  // "" for none
  bool constant = false;    // the initialiser is a number or NULL (or there is none)
};
struct DeclarationRecords {
  std::unordered_map<FragmentLine, DeclarationLine, FragmentLineHash> lines;
  // What the line declares, or nullptr for a statement.
  const DeclarationLine *find(Fragment f, const std::string &text) const {
    auto l = lines.find({f, text});
    return l == lines.end() ? nullptr : &l->second;
  }
};

// The lines of global.txt, each recorded by its writer as it writes it
// (emitglobal, emitvariable, the library symbols' lookup, the cut of long
// functions as it moves a static there), for the build in parts: parts.h
// declares each variable extern from its record, without reading what the line
// says. A line is known by its text; one with no record keeps the program in
// one unit.
enum class GlobalKind {
  Variable,  // a variable of external linkage, "DECLARATOR=INITIALISER;" or "DECLARATOR;"
  Static,    // "static DECLARATOR...": the shell's own
  Repeated,  // an extern declaration or a line of an extern "C" block, which parts.h repeats
};
struct GlobalLine {
  GlobalKind kind = GlobalKind::Variable;
  std::string declarator;  // a Variable's: "int32 *__LONG_G", "uint8 inline_data[]"
};
struct GlobalRecords {
  std::map<std::string, GlobalLine> lines;
  // The line's record, or nullptr for a line no writer recorded.
  const GlobalLine *find(const std::string &text) const {
    auto l = lines.find(text);
    return l == lines.end() ? nullptr : &l->second;
  }
};

// The source positions the lines of main.txt hold, recorded by the emitters as
// they write them, for the parts of a large program (part_positions.cpp), which
// write them relative to the part's first ones: the line number of each event
// check, "evnt(N)", and the number of each statement label, "S_N" (the label or a
// jump to it), each the digits at [from,to) of its line. A line is known by its
// text, which alone makes what it holds; a pass that writes a line holding one
// of them records that line as well.
struct PositionSite {
  size_t from = 0, to = 0;
  bool label = false;  // S_N, else evnt(N)
  int64 value = 0;
};
// A line built piece by piece, each position noted where it is written.
struct PositionedLine {
  std::string text;
  std::vector<PositionSite> sites;
  PositionedLine &add(const std::string &piece) {
    text += piece;
    return *this;
  }
  PositionedLine &check(int64 line) { return number("evnt(", line, false).add(")"); }
  PositionedLine &label(int64 statement) { return number("S_", statement, true); }

 private:
  PositionedLine &number(const char *before, int64 value, bool label) {
    text += before;
    std::string digits = std::to_string(value);
    sites.push_back({text.size(), text.size() + digits.size(), label, value});
    text += digits;
    return *this;
  }
};
// The event check that a label writes, and a pass that moves a statement's
// check before it: "if(vxevent){evnt(N);r=0;}".
inline PositionedLine labelcheckline(int64 line) {
  return PositionedLine().add("if(vxevent){").check(line).add(";r=0;}");
}
// A piece of a line that a pass replaces: [from,to) of the line, by text.
struct LineEdit {
  size_t from = 0, to = 0;
  std::string text;
};
struct PositionRecords {
  std::unordered_map<std::string, std::vector<PositionSite>> lines;
  // The statement labels' names and their numbers ("S_41": 41), as recorded.
  std::unordered_map<std::string, int64> labels;
  // Records the line; its text.
  std::string record(const PositionedLine &l) {
    lines[l.text] = l.sites;
    return l.text;
  }
  std::string record(PositionedLine &&l) {
    lines.insert_or_assign(l.text, std::move(l.sites));
    return std::move(l.text);
  }
  // Records a line that holds none of them, where it is not on record.
  void recordnone(const std::string &text) { lines.try_emplace(text); }
  // Records a statement label's line "S_N:;"; its text.
  std::string recordlabel(int64 statement) {
    labels["S_" + std::to_string(statement)] = statement;
    return record(PositionedLine().label(statement).add(":;"));
  }
  // Appends a label's name to a line a pass writes, a statement label's number
  // noted where it stands.
  void labelname(PositionedLine &l, const std::string &label) const {
    auto n = labels.find(label);
    if (n == labels.end()) l.add(label);
    else l.label(n->second);
  }
  // The line with the edits made (left to right, none overlapping another, their
  // texts holding no number of these); where the line is on record, the new one
  // goes on record too, with its numbers where they moved (one in a replaced
  // piece goes with it). (compiler/state/position_records.cpp)
  std::string edited(const std::string &line, const std::vector<LineEdit> &edits);
  // The positions of the line, or nullptr for a line not on record.
  const std::vector<PositionSite> *find(const std::string &text) const {
    auto l = lines.find(text);
    return l == lines.end() ? nullptr : &l->second;
  }
};

// The generated text files of one folder, kept in memory (compiler/source/files.cpp):
// the compiler opens, empties and appends to them again and again in a pass, and
// the folder receives each one once, when it changed. Kept for the process.
struct KeptFile {
  std::string bytes;     // what the file holds, while current
  bool current = false;  // bytes is the file's text (else the folder holds it)
  // The shapes of its lines as their writers gave them (BlockShape), while
  // shaped: bytes written any other way than by lines leave it unshaped.
  BlockShapes shapes;
  bool shaped = true;
};
struct KeptFiles {
  std::string folder;
  std::map<std::string, KeptFile> files;  // by the name as opened
  std::map<int32, std::string> numbers;   // open file numbers and their names
};

// State of the build.
struct BuildState {
  double buildstarttime = 0;
  int32 buildfailed = 0;
  std::string lastbuildline;  // the build line as the scripts hold it
  std::string buildlog;       // the toolchain's output, in the temporary folder
  // The build's output while the toolchain writes it ("" otherwise), which a
  // signal's handler removes without allocating.
  char partialoutput[4096] = {};
};
