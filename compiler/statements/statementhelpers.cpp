// Output and layout helpers of the statement compilers.
#include "compiler/statements/statementsinternal.h"

// Writes generated lines and joins layout pieces and element lists. appendlinelayout and
// addelement put the separator only between pieces, so the first piece goes in bare, and an empty
// first piece leaves no separator behind.
void emit(int32 fileno, const std::string &line) { compilerfileprint(fileno, line); }

void appendlinelayout(const std::string &layout) {
  compiler.partlayoutset = 1;
  if (compiler.linelayout.empty()) {
    compiler.linelayout = layout;
  } else {
    compiler.linelayout += compiler.elementseparator + layout;
  }
}

std::string serialtext() { return std::to_string(nextserial()); }

std::string filenumbertext(const std::string &value64) { return "vxr_file_number(" + value64 + ")"; }

void addelement(std::string &list, const std::string &element) {
  if (!list.empty()) list += compiler.elementseparator;
  list += element;
}
