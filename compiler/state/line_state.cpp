// The main pass's records.
#include "compiler/state/line_state.h"

LineState linestate;

void linechanged(LineState &mp) {
  static uint64 versions = 0;
  mp.lineversion = ++versions;
}
EditorExchange editorexchange;
