// Decimal texts of integers, serial numbers and ordinals.
#include "compiler/source/number_text.h"
#include "compiler/state/state.h"

std::string integertext(int32 n) { return std::to_string(n); }
std::string uinteger64text(uint64 n) { return std::to_string(n); }
std::string integer64text(int64 n) { return std::to_string(n); }

int64 nextserial() { return ++compiler.serial; }

// mainserial holds one saved count, so starts do not nest: a second start before the end call
// would overwrite the main module's count with a routine's.
void routineserials(bool start) {
  if (start) {
    compiler.mainserial = compiler.serial;
    // nextserial adds before it returns, so routine 2 begins at 2000001.
    compiler.serial = compiler.pass.currentsubnumber * ROUTINE_SERIALS;
  } else {
    compiler.serial = compiler.mainserial;
  }
}

std::string ordinaltext(int32 n) {
  if (n == 1) return "1st";
  if (n == 2) return "2nd";
  if (n == 3) return "3rd";
  return integertext(n) + "th";
}
