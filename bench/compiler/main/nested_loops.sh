#!/bin/bash
# Times a compiled nested-loop program (10^8 inner passes in all, half integer and
# half floating arithmetic) against the same algorithm written by hand in C++ and
# built with g++ -O2, and prints both times and their ratio. Pass the installation
# folder as the argument (default build/zelv).
set -e
root="$(cd "$(dirname "$0")/../../.." && pwd)"
install="${1:-$root/build/zelv}"
work=$(mktemp -d /tmp/zelv_bench_loops_XXXXXX)
trap 'rm -rf "$work" "$install/benchloops"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

cat > "$work/benchloops.bas" <<'BAS'
FOR i& = 1 TO 10000
  FOR j& = 1 TO 5000
    s& = (s& + i& * j&) AND 65535
  NEXT j&
  j& = 0
  DO WHILE j& < 5000
    j& = j& + 1
    f# = f# + j& * 0.5
  LOOP
NEXT i&
PRINT s&; f#
SYSTEM
BAS

cat > "$work/benchloops.cpp" <<'CPP'
#include <cstdio>
int main() {
  int s = 0;
  double f = 0;
  for (int i = 1; i <= 10000; i++) {
    for (int j = 1; j <= 5000; j++) s = (int)(((long long)s + (long long)i * j) & 65535);
    int j = 0;
    while (j < 5000) {
      j = j + 1;
      f = f + j * 0.5;
    }
  }
  std::printf("%d %.17g\n", s, f);
}
CPP

now() { date +%s.%N; }
(cd "$install" && ZELV_SCREEN=/dev/null ./zelv -c "$work/benchloops.bas" >/dev/null 2>&1) || {
  echo "zelv -c failed; see $install/internal/temp/build.log"; exit 1; }
g++ -O2 -o "$work/benchloops_cpp" "$work/benchloops.cpp"

start=$(now)
(cd "$work" && ZELV_SCREEN="$work/screen.txt" "$install/benchloops" >/dev/null 2>&1)
basic=$(awk -v a="$(now)" -v b="$start" "BEGIN{print a-b}")
start=$(now)
result=$("$work/benchloops_cpp")
cpp=$(awk -v a="$(now)" -v b="$start" "BEGIN{print a-b}")

echo "BASIC result: $(head -1 "$work/screen.txt")"
echo "C++ result:   $result"
printf 'compiled BASIC %.2f s, hand-written C++ (g++ -O2) %.2f s, ratio %.1f\n' \
  "$basic" "$cpp" "$(awk -v a="$basic" -v b="$cpp" "BEGIN{print a/b}")"
