// Prints lineformat's throughput on a generated 50,000-line program and the cost of
// a compile start (the name-hash reset with the reserved words) in microseconds.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>
#include "compiler/source/source.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// A program that mixes the kinds of lines that real programs hold.
std::vector<std::string> generateprogram(int lines) {
  static const char *shapes[] = {
      "DIM SHARED value%(100), name$ AS STRING * 20, total&&",
      "FOR i = 1 TO 100 STEP 2: total&& = total&& + value%(i) * &H7FFF: NEXT i",
      "IF x# >= 1.5E+10 AND y! <> .00123 THEN PRINT \"big\"; x#, y! ELSE 100",
      "PRINT USING \"###.##\"; 3.14159, 2.71828 ' a comment with $STATIC",
      "CALL drawbox(10, 20, \"Title\" + CHR$(9), _RGB32(255, 128, 0))",
      "LINE (0, 0)-(639, 479), 15, BF: CIRCLE (320, 240), 100, 14",
      "a$ = LEFT$(b$, 3) + MID$(c$, 2, 5) + RIGHT$(d$, 1)",
      "REM a remark that runs on for a while to be a realistic length",
      "SELECT CASE k%: CASE 1 TO 5: GOSUB handler: CASE ELSE: GOTO 2000: END SELECT",
      "result~%& = _OFFSET(buffer) + 12345678901234567890~&&",
  };
  std::vector<std::string> program;
  program.reserve(lines);
  for (int i = 0; i < lines; i++) program.push_back(shapes[i % 10]);
  return program;
}

}  // namespace

int main() {
  compiler = CompilerState();
  setseparators(0);
  initidtable();
  HashReset();  // the first reset allocates the bucket heads
  HashInsertReservedWords();
  compiler.pass.prepassactive = 1;  // no DATA file

  const int lines = 50000;
  std::vector<std::string> program = generateprogram(lines);
  size_t elements = 0;
  Clock::time_point t0 = Clock::now();
  for (int pass = 0; pass < 4; pass++) {
    for (const std::string &l : program) {
      std::string line = l;
      elements += lineformat(line).size();
    }
  }
  Clock::time_point t1 = Clock::now();
  double rate = 4.0 * lines / seconds(t0, t1);
  std::printf("lineformat: %d lines x 4 passes, %.0f lines per second (%zu bytes of element lists)\n", lines, rate,
              elements);

  // Compile start: reset after a compile that used many names, then the reserved words.
  const int rounds = 200;
  double total = 0;
  for (int r = 0; r < rounds; r++) {
    for (int i = 0; i < 2000; i++) HashInsert("NAME" + std::to_string(i), 2049, i);
    Clock::time_point a = Clock::now();
    HashReset();
    HashInsertReservedWords();
    total += seconds(a, Clock::now());
  }
  std::printf("compile start (hash reset after 2,000 names + 94 reserved words): %.1f microseconds\n",
              total / rounds * 1e6);
  return 0;
}
