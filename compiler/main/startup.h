// Start-up of the system's main program: the version and operating-system words,
// the instance's temporary folder and its lock, the private shell source, and the
// command line.
#pragma once
#include <string>
#include "runtime/base/types.h"

// The whole start-up, once per process; later calls do nothing.
void startmainprogram();

// Steps of the start-up, in the order it runs them.
void setosglobals(const std::string &ostext);  // targetbits, ostag, macosx, paths
void claimtempfolder();                        // tempfolder, buildtempfolder, tempfolderindex, file #26
void setinstancetexts();                       // instancesuffix, instancenumbertext
// Writes ".\internal\c\vxx" + N + ".cpp" from the shell source with the temporary
// paths rewritten; false (and nothing written) when the shell source cannot be read.
bool writeprivateshell(int32 n);
// One shell-source line with the first occurrence of each temporary path rewritten.
std::string rewriteshellline(const std::string &line, int32 n);

// Opens tempfolder + "temp.bin" FOR OUTPUT LOCK READ WRITE as file 26; false when
// another process holds it or the folder is missing.
bool openinstancelock();
// Closes the compiler's files 1 to 255 except the instance lock, which stays held
// so that no starting instance can take this folder in between; the generated
// files it keeps stay in memory for the build.
void closefilesbutlock();

// Command line: sets commandlinefile and road from the argument text.
void readcommandline(const std::string &commandtext);
