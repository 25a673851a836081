// The generated files of a compile (the fragments that the shell vxx.cpp includes)
// with the BASIC file number each is written on, and the other files the compiler
// keeps on fixed numbers.
#pragma once
#include <string>
#include <vector>
#include "runtime/base/types.h"

// Some fragments share a number: the statement file (Main) is pointed at clear.txt
// at the end of a pass and at the CHAIN files while COMMON code is written, so the
// code that helpers emit to Main lands there.
enum class Fragment {
  Main,         // main.txt: the statements of the program and of its routines
  Clear,        // clear.txt: CLEAR's resetting of the main-level variables
  Data,         // maindata.txt, dataN.txt: declarations of the main level or routine N
  Free,         // mainfree.txt, freeN.txt: what the main level or routine N frees
  Return,       // ret0.txt, retN.txt: the RETURN switch of the main level or routine N
  Global,       // global.txt: declarations at file level
  Prototypes,   // regsf.txt: declarations of the routines
  Errors,       // mainerr.txt: the jumps of ON ERROR GOTO
  RunLine,      // runline.txt: the jumps of RUN line and RESUME
  DataBytes,    // data.bin: the DATA bytes
  Chain,        // chain.txt, chainN.txt: CHAIN's saving of COMMON (array N)
  InputChain,   // inpchain.txt, inpchainN.txt: CHAIN's restoring of COMMON (array N)
  OnTimer,      // ontimer.txt: the ON TIMER handler calls
  OnTimerJump,  // ontimerj.txt: the ON TIMER GOTO jumps
  OnKey,        // onkey.txt
  OnKeyJump,    // onkeyj.txt
  OnStrig,      // onstrig.txt
  OnStrigJump,  // onstrigj.txt
  Trace,        // debug.txt: the compiler's trace in debug mode
};

struct FragmentFile {
  int32 fileno;          // the BASIC file number it is written on
  const char *name;      // its file name in the temporary folder
  const char *numbered;  // the stem of its numbered copies (stem + N + ".txt"), or ""
};
const FragmentFile &fragmentfile(Fragment f);

int32 fragmentfileno(Fragment f);
std::string fragmentname(Fragment f);           // "main.txt"
std::string fragmentname(Fragment f, int32 n);  // "data3.txt"

// Opens path (a folder and a fragment's name) on the fragment's number.
bool openfragment(Fragment f, const std::string &path, int32 mode);
void closefragment(Fragment f);
bool fragmentisopen(Fragment f);
// One line of generated text; emitblock writes one whose braces its emitter
// gives (BlockShape), as emit writes a line it gives none of (not known).
struct BlockShape;
void emit(Fragment f, const std::string &line);
void emitblock(Fragment f, const std::string &line, const BlockShape &shape);
// A line its emitter knows opens and closes no block (BlockShape::none()), or
// a text of several such lines.
void emitplain(Fragment f, const std::string &text);
// A text of several lines, as emit writes it, with the shapes of its lines.
void emitblocks(Fragment f, const std::string &text, const std::vector<BlockShape> &pieces);
// A line that holds jumps or starts with a label, written as emit writes it and
// recorded in compiler.jumps: the targets of its jumps left to right ("" for
// "return NULL;") and its label ("" for none). emitlabel writes "LABEL:;".
void emitjumps(Fragment f, const std::string &line, const std::vector<std::string> &targets,
               const std::string &label = "");
void emitjumps(Fragment f, const std::string &line, const std::vector<std::string> &targets, const std::string &label,
               const BlockShape &shape);
void emitlabel(Fragment f, const std::string &label, const char *after = ":;");
// Records such a line in records, as emitjumps does.
struct JumpRecords;
void recordjumps(JumpRecords &records, Fragment f, const std::string &line, const std::vector<std::string> &targets,
                 const std::string &label = "");
// A variable's declaration "[static ]TYPENAME[=INITIALISER];" from its parts
// (type as written before the name: "int32 ", "vxs *"; constant when the
// initialiser is a number or NULL, or there is none), and an include of the
// file name (of the kind given, else Include), written as emit writes them and
// recorded in compiler.declarationlines.
struct DeclarationRecords;
enum class DeclarationKind;
void emitdeclaration(Fragment f, bool isstatic, const std::string &type, const std::string &name,
                     const std::string &initialiser, bool constant);
// (the line's shape given, where its emitter gives it a role)
void emitdeclaration(Fragment f, bool isstatic, const std::string &type, const std::string &name,
                     const std::string &initialiser, bool constant, const BlockShape &shape);
void emitinclude(Fragment f, const std::string &name, DeclarationKind kind);
void emitinclude(Fragment f, const std::string &name);
// Records such a line in records, as emitdeclaration does, and returns it; a
// line recorded by its kind alone has no parts on record.
std::string recorddeclaration(DeclarationRecords &records, Fragment f, bool isstatic, const std::string &type,
                              const std::string &name, const std::string &initialiser, bool constant);
void recorddeclaration(DeclarationRecords &records, Fragment f, const std::string &line, DeclarationKind kind);
// A line of global.txt, written as emit writes it and recorded in compiler.globals
// with what it declares: a Variable or a Static, "DECLARATOR=INITIALISER;"
// ("DECLARATOR;" without an initialiser, "static " before a Static's), or a
// Repeated line, which text is whole. emitvariable writes a variable (TYPENAME,
// not static) into f as emitdeclaration does, and one into global.txt (f
// Global) as emitglobal does.
enum class GlobalKind;
void emitglobal(GlobalKind kind, const std::string &text, const std::string &initialiser = "");
void emitvariable(Fragment f, const std::string &type, const std::string &name, const std::string &initialiser,
                  bool constant);
// The line of such a declaration, and its record in records.
struct GlobalRecords;
std::string globalline(GlobalKind kind, const std::string &text, const std::string &initialiser = "");
void recordglobal(GlobalRecords &records, GlobalKind kind, const std::string &text,
                  const std::string &initialiser = "");

// Files outside the fragments on fixed numbers.
const int32 SOURCEFILENO = 1;         // the source being checked, the shell being copied
const int32 SHELLCOPYFILENO = 2;      // the shell's numbered copy vxxN.cpp
const int32 INSTANCELOCKFILENO = 26;  // temp.bin, held while the instance runs
const int32 SCRATCHFILENO = 150;      // a file read or written in one go
