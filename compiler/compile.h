// The compiler as its callers drive it, one line at a time: start a check, feed
// the next line, end a pass, build the executable, and the answer that each step
// leaves (a request code and its data, editor_requests.h). It knows nothing of who
// feeds the lines. Beside it, what the editor shares with the compiler: the
// 1-based string helpers, the request codes and the source reader. The editor
// includes nothing else of compiler/.
#pragma once
#include <string>
#include "compiler/source/basic_str.h"
#include "compiler/source/editor_requests.h"
#include "compiler/source/source_reader.h"

// A new check of a program from its first line: a fresh compile whose pre-pass
// takes the line.
void compilecheckstart(const std::string &firstline);
// The next line of the program: to the pre-pass, or to the main pass.
void compilechecknext(const std::string &line);
// Every line is sent: the pre-pass ends and the main pass begins, or the main
// pass ends (REQUEST_CHECKPASSED, or REQUEST_FEEDAGAIN for a further pass).
void compilecheckallsent();
// The executable's name: base, then base(2), base(3) ... while the file is held by
// a running program (error 70); "" when it cannot be created at all.
std::string freeoutputname(const std::string &base, const std::string &extension);
// Builds the checked program into name + the executable extension; false (with
// REQUEST_COMPILEERROR as the answer) when the build failed.
bool compilebuild(const std::string &name);
// While a step of a check runs, inputwaiting is asked now and then; when it
// says true the step ends at once with REQUEST_CHECKSTOPPED as its answer, and
// nothing of the check stands (the next check starts from the first line).
void compilesetinterrupt(bool (*inputwaiting)());
// The line after one that ends in "_", which the compiler asks of nextline while
// a caller feeds it the lines; "" when there is none.
void compilesetcontinuation(std::string (*nextline)());
// The laid-out line of the line the main pass compiled last, as the editor
// shows it: its indentation, then its words with blanks where the layout puts
// them; "" when it has none (the line stays as written).
std::string compilelinelayout();
// The answer of the last step, taken (the next step starts without one).
std::string compileanswer();
// Sets the answer: what the caller of the steps hands on instead of one.
void compilesetanswer(const std::string &answer);
