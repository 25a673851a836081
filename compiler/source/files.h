// Thin helpers through which the compiler reaches files by the runtime's file layer:
// whole source files, the lines of $INCLUDE files, the generated text files, the
// DATA file and the debug trace, each under a BASIC file number.
#pragma once
#include <string>
#include <vector>
#include "compiler/state/subsystem_records.h"
#include "runtime/base/types.h"

enum CompilerFileMode : int32 {
  COMPILERFILE_INPUT = 1,   // existing file, read line by line
  COMPILERFILE_OUTPUT = 2,  // created anew, written line by line
  COMPILERFILE_BINARY = 3,  // read and written at the current position, created when missing
  COMPILERFILE_APPEND = 4   // written line by line after what the file holds
};

// Reads every byte of a file without creating it, on a free file number.
// Returns false when the file cannot be opened for reading.
bool readsourcebytes(const std::string &name, std::string &bytes);

// What an $INCLUDE file may be: a regular file of at most `limit` bytes. A file
// the system calls regular but whose bytes its size does not count (/proc, /sys)
// is not one. *size (when given) is the file's size.
enum IncludableFile : int32 { INCLUDABLE = 0, INCLUDE_NOT_REGULAR = 1, INCLUDE_TOO_LARGE = 2 };
int32 includablefile(const std::string &name, int64 limit, int64 *size = nullptr);

// The generated text files (NAME.txt) directly in `folder` are kept in memory
// while they are opened for OUTPUT or APPEND, written and reopened: the folder
// receives them at flushkeptfiles(), each file whose text changed once (an
// unchanged one keeps its time). A file reached any other way (INPUT, BINARY,
// a lock) is written out first. "" keeps none; a new folder flushes the old one's.
// flushkeptfiles is false when a file could not be written (unwritten: the first
// one's name as opened); such a file stays in memory, and the next flush tries again.
void keepfilesinmemory(const std::string &folder);
bool flushkeptfiles(std::string *unwritten = nullptr);

// The lines of text without their ends (LF or CR LF).
std::vector<std::string> textlines(const std::string &text);

// The generated files of a compile as the build's passes read and change them,
// by their bare names ("main.txt"): the kept files of the folder, in memory until
// the build flushes them. A file the compile did not make is read from the folder
// on its first use and kept from then on.
class GeneratedFiles {
 public:
  explicit GeneratedFiles(KeptFiles &kept) : kept(kept) {}
  const std::string &folder() const { return kept.folder; }
  // The file's text, and its lines without their ends (LF or CR LF); nothing,
  // and found false, when there is no such file.
  std::string text(const std::string &name, bool *found = nullptr);
  std::vector<std::string> lines(const std::string &name, bool *found = nullptr);
  // The file holds this text, or these lines each ended by LF, from now on.
  void settext(const std::string &name, std::string text);
  void setlines(const std::string &name, const std::vector<std::string> &lines);
  // The shapes of its lines as their writers gave them, one a line (none known
  // where the file was written any other way); the lines with their shapes.
  BlockShapes shapes(const std::string &name);
  void setlines(const std::string &name, const std::vector<std::string> &lines, const BlockShapes &shapes);
  // The files in memory, in the order of their names.
  std::vector<std::string> names() const;

 private:
  KeptFile *held(const std::string &name);
  KeptFiles &kept;
};
// The compile's own (compiler.kept).
GeneratedFiles generatedfiles();

int32 compilerfreefile();  // the lowest file number not in use
bool compilerfileopen(int32 fileno, const std::string &name, int32 mode);
// OPEN name FOR OUTPUT LOCK READ WRITE: no other process can open the file while it
// stays open. False when another process holds it or the folder is missing.
bool compilerfileopenlocked(int32 fileno, const std::string &name);
// MKDIR; false when the folder exists or cannot be made.
bool compilermakefolder(const std::string &name);
void compilerfileclose(int32 fileno);
void compilerfilecloseall();  // and flushkeptfiles()
bool compilerfileisopen(int32 fileno);
bool compilerfileeof(int32 fileno);
std::string compilerfilelineinput(int32 fileno);  // LINE INPUT #
// PRINT # text; (CR LF), a kept file's line with its shape (BlockShape); of a
// text of several lines, with the shapes of its lines (pieces).
void compilerfileprint(int32 fileno, const std::string &text, const BlockShape &shape = BlockShape(),
                       const BlockShapes *pieces = nullptr);
void compilerfileput(int32 fileno, const std::string &bytes);  // PUT # at the current position
int64 compilerfilelength(int32 fileno);                        // LOF, -1 on failure
// Removes text from a kept file where it stands at position: false (nothing
// removed) for a file on disk or another text there.
bool compilerfileerase(int32 fileno, int64 position, const std::string &text);
// The last line of a kept file ("" for a file on disk).
std::string compilerfilelastline(int32 fileno);
// GET and PUT of bytes at a 1-based position.
bool compilerfileget(int32 fileno, int64 position, void *buffer, int32 count);
bool compilerfileputat(int32 fileno, int64 position, const void *buffer, int32 count);
