// The source reader (one whole file in memory, handed out line by line), the
// error report's look-up of a source line, and the path and text helpers.
#pragma once
#include <string>
#include "runtime/base/types.h"

// Loads the file into compiler.sourcebuffer (one trailing CHR$(26) dropped) and sets
// sourcepos to 1. Opens for reading only, never creating the file; returns false
// (with an empty buffer) when the file cannot be read.
bool loadsourcefile(const std::string &name);
// The next line without its line end (CR, LF, CR LF, LF CR or CR CR LF); CHR$(13)
// at the end.
std::string nextsourceline();
// The size of the loaded file, a bound on its lines (1 + its CR and LF
// characters), and releasesourcefile, which frees it (a reader that is done).
size_t sourcebytes();
size_t sourcelinecount();
void releasesourcefile();
// Points the error report at source line n of the program: its number, and on the
// console road its text (the whole of a line continued with "_"), for errors found
// after the line itself was compiled.
void reportatline(int32 line);
// The name up to and including its last compiler.pathseparator; "" when none.
std::string filepathpart(const std::string &name);
// The folder of the program being compiled, ending with its separator: the source
// file's on the console road, the editor's program folder on the editor road; ""
// when it has none.
std::string programfolder();
// A relative program name given on zelv's command line, as the path of that file
// in the folder zelv was started from when it is there; otherwise the name as given
// (relative to the installation folder, the current folder).
std::string fromlaunchfolder(const std::string &name);
