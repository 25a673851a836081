// Prints the cost of registering the built-in records, which every compile start
// pays, and the rate at which separatearguments takes statements apart.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>
#include "compiler/builtins/builtins.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Every word becomes a Symbol token, numbers and keywords alike, so splitting a source line into
// words stays outside the measured work.
std::vector<Token> elements(const std::vector<const char *> &e) {
  std::vector<Token> words;
  for (const char *w : e) words.push_back(maketoken(TokenKind::Symbol, w));
  return words;
}

}  // namespace

int main() {
  compiler = CompilerState();
  settargetbits(64);
  setseparators(0);
  initidtable();
  HashReset();

  const int rounds = 200;
  double total = 0;
  for (int r = 0; r < rounds; r++) {
    HashReset();
    HashInsertReservedWords();
    // With the count back at 0 before the clock is read, each round registers into an empty table,
    // and the count printed after the loop is that of one round, not of 200.
    compiler.tables.idcount = 0;
    Clock::time_point a = Clock::now();
    registerbuiltins();
    total += seconds(a, Clock::now());
  }
  std::printf("registerbuiltins (%d records): %.1f microseconds\n", compiler.tables.idcount, total / rounds * 1e6);

  struct Statement {
    // An index into idtable as the last registerbuiltins round left it. The words beside it must
    // suit the record at that index, so a change in the order of registration means new numbers
    // here.
    int32 entry;
    std::vector<Token> words;
  } statements[] = {
      {252, elements({"STEP", "(", "1", ",", "1", ")", "-", "STEP", "(", "2", ",", "2", ")", ",", "4", ",", "BF"})},
      {212,
       elements({"F$", "FOR", "RANDOM", "ACCESS", "READ", "WRITE", "LOCK", "READ", "AS", "#", "2", "LEN", "=", "64"})},
      {90, elements({"(", "0", ",", "0", ")", "-", "(", "9", ",", "9", ")", ",", "S", ",",
                     "D", ",", "(", "1", ",", "1", ")", "-", "(", "5", ",", "5", ")"})},
      {263, elements({",", ",", ",", "1", ",", "2"})},
  };
  const int calls = 20000;
  Clock::time_point t0 = Clock::now();
  for (int i = 0; i < calls; i++) {
    // The divisor must equal the number of statements: 20,000 calls give each of the four 5,000
    // turns, so the rate is a mean over the mix.
    Statement &s = statements[i % 4];
    compiler.tables.currentrecord = compiler.tables.idtable[s.entry];
    int32 mask = 0;
    separatearguments(s.words, 1, (int32)s.words.size(), mask);
  }
  double rate = calls / seconds(t0, Clock::now());
  std::printf("separatearguments (LINE, OPEN, _PUTIMAGE, LOCATE): %.0f statements per second\n", rate);
  return 0;
}
