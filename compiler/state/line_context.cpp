// The line in hand.
#include "compiler/state/line_context.h"

void LineContext::startpass() {
  StatementState kept = statement;
  *this = LineContext();
  statement = kept;
}
