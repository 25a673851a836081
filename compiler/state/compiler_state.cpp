// The compiler's shared state and its start-up values.
#include "compiler/state/compiler_state.h"
#include "compiler/source/elements.h"

// Defines the shared record, whose constructor fills the character tables so that a character is
// classed by one index, and sets the separators for normal or debug mode.
CompilerState compiler;

CompilerState::CompilerState() {
  for (int c = 0; c < 256; c++) {
    bool digit = c >= '0' && c <= '9';
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    identchartable[c] = digit || letter ? -1 : 0;
    letterchartable[c] = letter ? -1 : 0;
    digitchartable[c] = digit ? -1 : 0;
    symbolchartable[c] = 0;
  }
  // The underscore is a symbol here and a letter above.
  for (const char *p = "()*+-/<=>\\^,.:;#$?_"; *p; p++) symbolchartable[(unsigned char)*p] = 1;
}

void setseparators(int32 debug) {
  setseparatorform(debug != 0);
  compiler.referenceseparator = debug ? "\xb3" : "\x1a";
}

void appendlayout(const std::string &text) { compiler.line.layout.element(text); }
