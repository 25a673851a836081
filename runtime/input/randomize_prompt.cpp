// RANDOMIZE: with a seed it sets the generator at once; without one it asks for
// the seed with INPUT on the destination page.
#include "runtime/input/input_statement.h"
#include "runtime/base/arithmetic.h"
#include "runtime/base/errors.h"
#include "runtime/base/string_store.h"
#include "runtime/screen/screen.h"

void sub_randomize(double seed, int32 passed) {
  if (new_error) return;
  if (passed & 1) {
    randomize_seed(seed, passed);
    return;
  }
  static const char prompt[] = "Random-number seed (-32768 to 32767)? ";
  vxs_print(vxs_new_txt(prompt), 0);
  int16 value = 0;
  vxs_input_variabletypes[1] = 16;
  vxs_input_variableoffsets[1] = &value;
  vxs_input(1, 1);
  randomize_typed(value);
}
