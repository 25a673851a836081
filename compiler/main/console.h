// The main module's text screen and its reach into the runtime: printing, the
// console's INPUT, END, and the runtime texts the start-up reads.
#pragma once
#include <string>

void consoleprint(const std::string &text);        // PRINT text
void consoleprintinline(const std::string &text);  // PRINT text;
std::string consoleinput();                        // INPUT into a string
[[noreturn]] void consoleend();                    // END: waits for a key, ends

// Runtime texts and services for the start-up.
std::string ostext();                     // _OS$
std::string commandtext();                // COMMAND$
std::string datetext();                   // DATE$
double timernow();                        // TIMER
void settitle(const std::string &title);  // _TITLE
