// The line in hand and the editor exchange.
#include "compiler/state/line_context.h"
#include "compiler/state/editor_exchange.h"

EditorExchange editorexchange;

void LineContext::startpass() {
  StatementState kept = statement;
  *this = LineContext();
  statement = kept;
}

void linechanged(LineContext &line) {
  static uint64 versions = 0;
  line.lineversion = ++versions;
}
