// The main pass's records.
#include "compiler/state/line_state.h"

MainPass mainpass;

void linechanged(MainPass &mp) {
  static uint64 versions = 0;
  mp.lineversion = ++versions;
}
EditorExchange editorexchange;
