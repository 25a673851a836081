// The label table of a compile.
#include "compiler/statements/statements.h"

// Labels are numbered from 1, each slot reset as it is handed out; a full table of 101 entries
// grows to 201.
LabelTable labeltable;

void createlabeltable() {
  labeltable.entries.assign(101, LabelEntry());
  labeltable.count = 0;
}

int32 newlabel() {
  LabelTable &t = labeltable;
  int32 i = t.count + 1;
  if ((size_t)i >= t.entries.size()) t.entries.resize((t.entries.size() - 1) * 2 + 1);
  t.entries[i] = LabelEntry();
  return t.count = i;
}
