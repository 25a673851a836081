// Paths as words of the host's command shell, for the build and its scripts.
#pragma once
#include <string>

// A path as one literal word of the host's command shell: double quotes under
// "WIN", apostrophes under "LNX" (an apostrophe inside written '\''), else "".
std::string quotepath(const std::string &path, const std::string &ostag);
std::string quotepath(const std::string &path);  // with compiler.mainmodule.ostag
