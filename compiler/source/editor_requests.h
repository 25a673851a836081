// The exchange between the compiler and the editor: the code that opens each
// request (its first character, its data after it) and the
// results that the editor's main function returns.
#pragma once
#include <string>
#include "runtime/base/types.h"

enum : int32 {
  REQUEST_LOAD = 1,            // the file named on the command line
  REQUEST_LINEDONE = 3,        // the line is compiled; the next one, please
  REQUEST_CHECKPASSED = 6,     // the program compiled without errors
  REQUEST_FEEDAGAIN = 7,       // a further pass: send the program again
  REQUEST_COMPILEERROR = 8,    // the message, then the line as 4 bytes
  REQUEST_GIVENLINE = 10,      // the next line of an included file follows
  REQUEST_BUILT = 11,          // the executable is built
  REQUEST_NEWNAME = 12,        // the executable takes the name that follows
  REQUEST_CHECKSTOPPED = 13,   // the check was left for waiting input; it starts again
  REQUEST_CONTINUATION = 100,  // the line after one that ends in "_"
  REQUEST_EDITORERROR = 255    // a run-time failure inside the editor
};
enum : int32 {
  RESULT_CONTINUATION = 0,  // the line asked for (0 also ends the editor road)
  RESULT_NEWCHECK = 2,      // a new check of the program from its first line
  RESULT_NEXTLINE = 4,
  RESULT_ALLSENT = 5,  // every line is sent
  RESULT_BUILD = 9     // build (and run) the checked program
};

// A request of the given code, its data after it.
inline std::string editorrequestof(int32 code, const std::string &data = "") {
  return std::string(1, (char)code) + data;
}
