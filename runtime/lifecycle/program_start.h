// Starting another program for RUN "file" and CHAIN: an executable and its
// argument list, started without a shell.
#pragma once
#include <string>
#include <vector>
#include "runtime/base/types.h"

struct program_command {
  std::string path;               // the executable as the system names it
  std::vector<std::string> args;  // its arguments, without the program name
};

// "name[.exe] arguments" in folder (empty: the current folder). The separators
// become "/", a ".exe" ending goes (executables on Linux have none) and the
// arguments split at blanks as a command line does.
program_command program_command_split(const std::string &text, const std::string &folder);
// Starts the program and does not wait; false when it could not be started.
bool program_start_detached(const program_command &command);
// Runs the program and waits for its end; its exit status, or -1.
int32 program_run_waited(const program_command &command);
