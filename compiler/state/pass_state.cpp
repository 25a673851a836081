// The pass's record and the start of a pass.
#include "compiler/state/pass_state.h"

PassState::PassState() {
  for (int i = 1; i <= 27; i++) defaultsuffix[i] = "!";
}

void PassState::start() {
  *this = PassState();
  for (int i = 1; i <= 27; i++) defaulttypename[i] = "SINGLE";
}
