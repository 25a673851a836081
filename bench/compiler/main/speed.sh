#!/bin/bash
# Speed of built programs and of the build, side by side with hand-written C++:
#   - an integer loop (2*10^8 passes of integer arithmetic) and nested loops
#     (integer and floating arithmetic) vs the same loops in C++ -O2
#   - a recursive FUNCTION (routine calls) vs the same function in C++ -O2, and
#     vs one that g++ may not inline
#   - a hot loop (10^8 passes of s& = (s& + i& * 3) AND 65535) and 10^7 calls of
#     a one-line FUNCTION in programs that also hold 0, 20 and 100 SUBs of 38
#     lines that are never called (about 16, 800 and 4,000 lines), each vs the
#     16-line program and vs the same work in C++ -O2 (its function not inlined)
#   - a string-building loop and PRINT # to a file vs their C++ counterparts
#   - zelv -c of a 10-line, a 70-line (3 SUBs, just below the first bound, so
#     built at -O2), a 300-line (8 SUBs), a 500-line (12 SUBs), an 800-line (20
#     SUBs), a 5,000-line program of the main module alone and a 5,000-line one
#     with 100 SUBs (built in parts), split into the compiler's own time and the
#     toolchain's, vs g++ of a hand-written 10-line SDL program; each a first
#     build (the cache of parts emptied); the 800- and 4,000-line hot-loop
#     programs' first builds, and the 4,000-line one's build after one line of
#     one SUB changed and after lines added to one SUB; and zelv -c once more
#     of the unchanged 800-line program (no build); the first build of a
#     1,000-line program that is one DO loop (no SUBs) and of its 4-line twin
#     (wall and processor time, on every core and on 4), and the same hot loop
#     in the two, vs the twin
#   - the first builds of the 800- and 4,000-line hot-loop programs and of the
#     800-line program of ordinary statements: wall and processor time (zelv
#     and every child) on every core and on 4 (taskset -c 0-3), and the bytes of
#     C++ generated per line
#   - F5 in the editor after an edit of one SUB of a 2,000- and a 30,000-line
#     program, beside zelv -c and the link alone (editor_f5.sh)
#   - start-up to exit of a program that only runs SYSTEM, vs a C program that
#     initialises SDL, opens its 640 x 400 surface and quits (the SDL floor), and
#     the number of shared libraries each of the two loads
# Short runs are repeated and their median shown; a BASIC program and its C++
# twin run in turn, and the ratio is the median of the pairs' ratios. The BASIC
# times include the start-up (last lines), which the loops make small; the string
# loop is also timed alone, from a run a hundred times as long. Targets: integer loop at
# most 1.5 x C++, nested loops at most 1.3 x, string loop alone at most 2 x,
# PRINT # at most 1.5 x, fib(35) at most 3 x, the hot-loop programs at most 1.5
# x C++ and at most 1.3 x the 16-line one at every size, the one in one DO loop
# at most 1.3 x its 4-line twin (each row shows its target); 10-line build at
# most 0.45 s, 500- to 1,000-line builds at most 1.0 s,
# first builds' processor time at most 2.0 s (800-line hot-loop program), 8.0 s
# (4,000 lines) and 1.5 s (800 lines of ordinary statements), and on 4 cores at
# most 1.0 s and 3.0 s of wall time for the two hot-loop programs;
# the 4,000-line hot-loop program at most 3.0 s and at most 1.0 s after the edit
# of one SUB (a line changed, or lines added), the 1,000-line program in one DO
# loop at most 1.5 s, 5,000-line build at most 5 s, an
# unchanged program's zelv -c at most 0.15 s; start-up at most 1.5 x the SDL
# floor, at most 20 libraries for a program without sound, connections, TrueType
# or clipboard.
# Pass the installation folder as the argument (default build/zelv); the bench
# works in a copy of it of its own, so that it can run beside other builds.
set -e
root="$(cd "$(dirname "$0")/../../.." && pwd)"
. "$root/bench/compiler/main/bench_install.sh"
benchinstall speed "${1:-}"

now() { date +%s.%N; }
since() { awk -v a="$(now)" -v b="$1" 'BEGIN{printf "%.3f", a-b}'; }
# Median wall time of running "$@" N times (N the first argument).
median() {
  local n=$1 t=() s
  shift
  for _ in $(seq "$n"); do
    s=$(now)
    "$@" >/dev/null 2>&1 || true
    t+=("$(since "$s")")
  done
  printf '%s\n' "${t[@]}" | sort -n | sed -n "$(((n + 1) / 2))p"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.2f", (b > 0) ? a / b : 0}'; }
# The two programs run in turn N times: prints the median time of each and the
# median of the ratios pair by pair, which holds while the machine's speed drifts.
paired() {
  local n=$1 a=$2 b=$3 ta=() tb=() tr=() s x y
  for _ in $(seq "$n"); do
    s=$(now); run_in_work "$a" >/dev/null 2>&1 || true; x=$(since "$s")
    s=$(now); run_in_work "$b" >/dev/null 2>&1 || true; y=$(since "$s")
    ta+=("$x"); tb+=("$y"); tr+=("$(ratio "$x" "$y")")
  done
  mid() { printf '%s\n' "$@" | sort -n | sed -n "$(((n + 1) / 2))p"; }
  echo "$(mid "${ta[@]}") $(mid "${tb[@]}") $(mid "${tr[@]}")"
}

# --- programs: BASIC and the same work in C++ ---
cat > "$work/loops.bas" <<'BAS'
FOR i& = 1 TO 50000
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
cat > "$work/loops.cpp" <<'CPP'
#include <cstdio>
int main() {
  int s = 0;
  double f = 0;
  for (int i = 1; i <= 50000; i++) {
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
cat > "$work/intloop.bas" <<'BAS'
FOR i& = 1 TO 40000
  FOR j& = 1 TO 5000
    s& = (s& + i& * j&) AND 65535
  NEXT j&
NEXT i&
PRINT s&
SYSTEM
BAS
cat > "$work/intloop.cpp" <<'CPP'
#include <cstdio>
int main() {
  int s = 0;
  for (int i = 1; i <= 40000; i++)
    for (int j = 1; j <= 5000; j++) s = (int)(((long long)s + (long long)i * j) & 65535);
  std::printf("%d\n", s);
}
CPP
cat > "$work/strings.bas" <<'BAS'
FOR i& = 1 TO 3000000
  a$ = a$ + CHR$(65 + i& MOD 26)
  IF LEN(a$) >= 1000 THEN n& = n& + ASC(a$, 500): a$ = ""
NEXT i&
PRINT n&
SYSTEM
BAS
cat > "$work/strings.cpp" <<'CPP'
#include <cstdio>
#include <string>
int main() {
  std::string a;
  long n = 0;
  for (long i = 1; i <= 3000000; i++) {
    a += (char)(65 + i % 26);
    if (a.size() >= 1000) n += (unsigned char)a[499], a.clear();
  }
  std::printf("%ld\n", n);
}
CPP
cat > "$work/calls.bas" <<'BAS'
PRINT fib&(35)
SYSTEM
FUNCTION fib& (n&)
  IF n& < 2 THEN fib& = n& ELSE fib& = fib&(n& - 1) + fib&(n& - 2)
END FUNCTION
BAS
cat > "$work/calls.cpp" <<'CPP'
#include <cstdio>
static int fib(int n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }
int main() { std::printf("%d\n", fib(35)); }
CPP
cat > "$work/calls_noinline.cpp" <<'CPP'
#include <cstdio>
__attribute__((noinline)) static int fib(int n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }
int main() { std::printf("%d\n", fib(35)); }
CPP
# The hot loop and the FUNCTION calls, with $1 SUBs of 38 lines never called.
hotprogram() {
  local k
  echo 'FOR i& = 1 TO 100000000'
  echo '  s& = (s& + i& * 3) AND 65535'
  echo 'NEXT i&'
  echo 'FOR i& = 1 TO 10000000'
  echo '  t& = t& + twice&(i&)'
  echo 'NEXT i&'
  echo 'PRINT s&; t&'
  echo 'SYSTEM'
  echo 'FUNCTION twice& (x&)'
  echo '  twice& = (x& * 2) AND 255'
  echo 'END FUNCTION'
  for k in $(seq 1 "$1"); do fillersub "$k"; done
}
# The era's shape: one DO loop around the whole program (no SUBs), the same hot
# loop first in its body and then $1 lines of array statements.
doloopprogram() {
  local k
  echo 'DIM a(100) AS LONG, b(100) AS DOUBLE'
  echo 'DO'
  echo '  frame& = frame& + 1'
  echo '  FOR i& = 1 TO 100000000: s& = (s& + i& * 3) AND 65535: NEXT i&'
  for k in $(seq 0 $(($1 - 1))); do
    case $((k % 4)) in
      0) echo "  a($((k % 100))) = a($(((k + 1) % 100))) + $k" ;;
      1) echo "  b($((k % 100))) = b($((k % 100))) * 0.5 + a($((k % 100)))" ;;
      2) echo "  IF a($((k % 100))) > $k THEN a($((k % 100))) = a($((k % 100))) - $k" ;;
      3) echo "  x = a($((k % 100))) + b($((k % 100)))" ;;
    esac
  done
  echo 'LOOP UNTIL frame& >= 1'
  echo 'PRINT s&; a(5)'
  echo 'SYSTEM'
}
doloopprogram 2 > "$work/doloop4.bas"
doloopprogram 998 > "$work/doloop1000.bas"
hotprogram 0 > "$work/hot16.bas"
hotprogram 20 > "$work/hot800.bas"
hotprogram 100 > "$work/hot4000.bas"
cat > "$work/hot_cpp.cpp" <<'CPP'
#include <cstdio>
__attribute__((noinline)) static int twice(int x) { return (x * 2) & 255; }
int main() {
  int s = 0, t = 0;
  for (int i = 1; i <= 100000000; i++) s = (int)(((long long)s + (long long)i * 3) & 65535);
  for (int i = 1; i <= 10000000; i++) t += twice(i);
  std::printf("%d %d\n", s, t);
}
CPP
# The same loop a hundred times as long: the difference of the two gives the loop's own time.
sed 's/3000000/300000000/' "$work/strings.bas" > "$work/strings100.bas"
sed 's/3000000/300000000/' "$work/strings.cpp" > "$work/strings100.cpp"
cat > "$work/printfile.bas" <<'BAS'
OPEN "printfile.txt" FOR OUTPUT AS #1
FOR i& = 1 TO 1000000
  PRINT #1, "line"; i&
NEXT i&
CLOSE #1
SYSTEM
BAS
cat > "$work/printfile.cpp" <<'CPP'
#include <cstdio>
int main() {
  FILE *f = std::fopen("printfile_cpp.txt", "wb");
  for (int i = 1; i <= 1000000; i++) std::fprintf(f, "line %d \r\n", i);
  std::fclose(f);
}
CPP
cat > "$work/floor.cpp" <<'CPP'
#include <SDL/SDL.h>
#include <cstdio>
int main(int, char **) {
  if (SDL_Init(SDL_INIT_VIDEO) < 0) return 1;
  SDL_Surface *s = SDL_SetVideoMode(640, 400, 32, SDL_SWSURFACE);
  for (int i = 1; i <= 9; i++) std::printf("line %d %d\n", i, i * 2);
  if (s) SDL_Flip(s);
  SDL_Quit();
  return 0;
}
CPP
{
  for i in $(seq 1 9); do echo "PRINT \"line $i\"; $i * 2"; done
  echo "SYSTEM"
} > "$work/small.bas"
{
  for i in $(seq 1 1666); do
    echo "PRINT \"row $i\"; $i + 1"
    echo "GOSUB 9000"
    echo "PRINT LEFT\$(\"abcdef\", 3); LEN(\"x$i\")"
  done
  echo "SYSTEM"
  echo "9000 RETURN"
} > "$work/large.bas"
echo "SYSTEM" > "$work/empty.bas"
# A program of about $1 lines with $2 SUBs: a main module that calls each, and
# SUBs of loops, conditions, string work, a SELECT CASE and PRINTs.
subsprogram() {
  local lines=$1 subs=$2 k j body
  body=$(((lines - subs - 8) / subs - 12))
  [ "$body" -lt 1 ] && body=1
  for k in $(seq 1 "$subs"); do echo "DECLARE SUB work$k (n AS INTEGER, t AS STRING)"; done
  echo "DIM SHARED total AS LONG"
  echo "t$ = \"start\""
  for k in $(seq 1 "$subs"); do echo "work$k $k + 3, t$"; done
  echo "PRINT total; LEN(t$)"
  echo "SYSTEM"
  for k in $(seq 1 "$subs"); do
    echo "SUB work$k (n AS INTEGER, t AS STRING)"
    echo "DIM i AS INTEGER, s AS LONG, v AS DOUBLE"
    echo "FOR i = 1 TO n"
    for j in $(seq 1 "$body"); do
      case $((j % 6)) in
        0) echo "  s = s + i * $j" ;;
        1) echo "  IF s MOD $((j + 2)) = 0 THEN t = t + CHR\$(65 + (i + $j) MOD 26) ELSE v = v + i / $((j + 1))" ;;
        2) echo "  t = LEFT\$(t + STR\$(s), 40)" ;;
        3) echo "  IF LEN(t) > $((j + 20)) THEN t = MID\$(t, 2)" ;;
        4) echo "  v = v * 0.5 + SQR(ABS(s) + $j)" ;;
        5) echo "  s = (s XOR $j) AND 65535" ;;
      esac
    done
    echo "NEXT i"
    echo "SELECT CASE s MOD 4"
    echo "  CASE 0: t = t + \"a\""
    echo "  CASE 1: t = UCASE\$(t)"
    echo "  CASE 2: t = LTRIM\$(t)"
    echo "  CASE ELSE: t = t + \"z\""
    echo "END SELECT"
    echo "total = total + s + LEN(t)"
    echo "PRINT \"work$k\"; s; INT(v)"
    echo "END SUB"
  done
}
subsprogram 70 3 > "$work/subs70.bas"
subsprogram 300 8 > "$work/subs300.bas"
subsprogram 500 12 > "$work/subs500.bas"
subsprogram 800 20 > "$work/subs800.bas"
subsprogram 5000 100 > "$work/subs5000.bas"
cat > "$work/sdlfloor.c" <<'C'
#include <SDL/SDL.h>
int main(int argc, char **argv) {
  if (SDL_Init(SDL_INIT_VIDEO) < 0) return 1;
  SDL_Surface *s = SDL_SetVideoMode(640, 400, 32, SDL_SWSURFACE);
  if (s) SDL_Flip(s);
  SDL_Quit();
  return 0;
}
C

# zelv -c of a program; the executable moves into the work folder.
build() {
  (cd "$install" && ./zelv -c "$work/$1.bas" >/dev/null 2>&1) || {
    echo "zelv -c $1.bas failed; see $install/internal/temp/build.log"; exit 1; }
  mv "$install/$1" "$work/$1"
}
for p in intloop loops calls strings strings100 printfile empty hot16 hot800 hot4000 doloop4 doloop1000; do build "$p"; done
for p in intloop loops calls calls_noinline strings strings100 printfile hot_cpp; do
  g++ -O2 -o "$work/${p}_cpp" "$work/$p.cpp"
done

echo "== built programs (wall time; C++ built with g++ -O2)"
# A row: what, "BASIC C++ ratio", and the target ratio ("" for none).
row() {
  printf "%-34s BASIC %7.3f s   ${against:-C++} %7.3f s   ratio %6.2f" "$1" $2
  [ -n "$3" ] && printf '   target %s' "$3"
  printf '\n'
}
run_in_work() { (cd "$work" && "./$1"); }
row "integer loop (2*10^8 passes)" "$(paired 5 intloop intloop_cpp)" "<= 1.5"
(cd "$work" && ZELV_SCREEN="$work/intloop.screen" ./intloop >/dev/null 2>&1)
echo "  results: BASIC $(head -1 "$work/intloop.screen" | tr -s ' ')   C++ $("$work/intloop_cpp")"
row "nested loops (5*10^8 passes)" "$(paired 5 loops loops_cpp)" "<= 1.3"
(cd "$work" && ZELV_SCREEN="$work/loops.screen" ./loops >/dev/null 2>&1)
echo "  results: BASIC $(head -1 "$work/loops.screen" | tr -s ' ')   C++ $("$work/loops_cpp")"
row "routine calls (fib(35), 3*10^7)" "$(paired 5 calls calls_cpp)" "<= 3"
row "  vs C++ not inlined" "$(paired 5 calls calls_noinline_cpp)"
# The hot loop at three sizes of program: vs C++, and vs the 16-line program.
for p in hot16 hot800 hot4000; do
  lines=$(wc -l < "$work/$p.bas")
  row "hot loop, $lines lines" "$(paired 5 "$p" hot_cpp_cpp)" "<= 1.5"
  [ "$p" = hot16 ] || against=16-line row "  vs the 16-line program" "$(paired 5 "$p" hot16)" "<= 1.3"
done
# The same hot loop inside one DO loop around a 1,000-line program, vs the
# program whose loop holds 4 lines.
against=4-line row "hot loop in one DO loop, $(wc -l < "$work/doloop1000.bas") lines" \
  "$(paired 5 doloop1000 doloop4)" "<= 1.3"
(cd "$work" && ZELV_SCREEN="$work/hot4000.screen" ./hot4000 >/dev/null 2>&1)
echo "  results: BASIC $(head -1 "$work/hot4000.screen" | tr -s ' ')   C++ $("$work/hot_cpp_cpp")"
strings=$(paired 3 strings strings_cpp)
row "string building (3*10^6 appends)" "$strings"
# This loop is short beside the start-up and the clock; 297*10^6 more appends show
# the loop alone.
read -r sb sc _ <<<"$strings"
read -r lb lc _ <<<"$(paired 3 strings100 strings100_cpp)"
awk -v b="$sb" -v c="$sc" -v B="$lb" -v C="$lc" 'BEGIN{x = (B - b) / 99; y = (C - c) / 99;
  printf "  the loop alone, per 3*10^6:      BASIC %7.4f s   C++ %7.4f s   ratio %6.2f   target <= 2\n", x, y, (y > 0) ? x / y : 0}'
row "PRINT # to a file (10^6 lines)" "$(paired 3 printfile printfile_cpp)" "<= 1.5"
cmp -s "$work/printfile.txt" "$work/printfile_cpp.txt" || echo "  (the two files differ)"

echo "== builds (wall time; load $(cut -d' ' -f1 /proc/loadavg) on $(nproc) cores)"
# The compiler's own time: an installation copy whose build line does nothing.
mkdir -p "$work/dry/internal"
cp "$install/zelv" "$work/dry/"
cp -r "$install/internal/c" "$work/dry/internal/"
mkdir -p "$work/dry/internal/temp"
echo "true vxx.cpp -lSDL_image -o " > "$work/dry/internal/c/makeline_lnx.txt"
dry() { (cd "$work/dry" && ./zelv -c "$work/$1.bas"); }
# A first build: without the executable in place and with the cache of parts
# emptied the unchanged program is built again, every unit of it.
full() { rm -rf "$install/$1" "$install/internal/cache"; (cd "$install" && ./zelv -c "$work/$1.bas"); }
again() { (cd "$install" && ./zelv -c "$work/$1.bas"); }
toolchain() { (cd "$install/internal/c" && eval "$1"); }
for p in small subs70 subs300 subs500 subs800 large subs5000; do
  n=3
  case $p in large | subs5000) n=1 ;; esac
  lines=$(wc -l < "$work/$p.bas")
  total=$(median $n full "$p")
  line=$(grep '^\$ ' "$install/internal/temp/build.log" | tail -1 | cut -c3-)
  rm -f "$install/$p"
  compiler=$(median $n dry "$p")
  tools=$(median $n toolchain "$line")
  rm -f "$install/$p" "$install/$p.build1"
  parts=$(grep -c '^part' "$install/internal/temp/parts.txt" 2>/dev/null || true)
  printf '%-34s zelv -c %6.2f s  (compiler %5.2f s, toolchain %5.2f s, %s)\n' \
    "$p program, $lines lines" "$total" "$compiler" "$tools" "$([ "${parts:-0}" -gt 0 ] && echo "$parts parts" || echo "one unit")"
  # Built in parts: the same toolchain once more with the parts folded back into
  # main.txt, as one unit (the build before parts).
  if [ "${parts:-0}" -gt 0 ]; then
    temp="$install/internal/temp"
    # (linebases.cpp, the parts' first lines, has no text of its own)
    while IFS= read -r part; do
      [ ! -f "$temp/${part%.cpp}.txt" ] || cat "$temp/${part%.cpp}.txt" >> "$temp/main.txt"
    done < "$temp/parts.txt"
    rm -f "$temp/parts.txt"
    one=$(median $n toolchain "$line")
    rm -f "$install/$p" "$install/$p.build1"
    printf '%-34s                   (toolchain %5.2f s as one unit)\n' "" "$one"
  fi
done
# The hot-loop programs' first builds, and the 4,000-line one's after one line
# of one SUB changed (built from the cache but for that SUB's part).
for p in hot800 hot4000; do
  lines=$(wc -l < "$work/$p.bas")
  total=$(median 3 full "$p")
  printf '%-34s zelv -c %6.2f s  (first build, %s parts)   target <= %s\n' "hot loop, $lines lines" "$total" \
    "$(grep -c '^part' "$install/internal/temp/parts.txt" 2>/dev/null || echo 0)" "$([ $p = hot800 ] && echo 1.0 || echo 3.0)"
done
# A first build as most users meet it: the processor time of zelv and of every
# process it starts (user + sys), beside the wall time, on every core and on 4
# (taskset -c 0-3); and the C++ the compiler generated per line of BASIC (its
# .txt files once the program is split: the main module, the parts, the
# declarations). Each the median of $2 runs. Prints "wall cpu" of all cores, then
# of 4, then the bytes a line.
firstbuild() {
  local p=$1 n=$2 all=() four=()
  for _ in $(seq "$n"); do
    all+=("$(cputime full "$p")")
    four+=("$(cputime taskset -c 0-3 bash -c "rm -rf '$install/$p' '$install/internal/cache'; cd '$install' && ./zelv -c '$work/$p.bas'")")
  done
  local bytes
  bytes=$(cat $(ls "$install/internal/temp/"*.txt | grep -v '/parts.txt$') | wc -c)
  mid() { printf '%s\n' "$@" | sort -n | sed -n "$(((n + 1) / 2))p"; }
  echo "$(mid "${all[@]}") $(mid "${four[@]}") $((bytes / $(wc -l < "$work/$p.bas")))"
}
# "wall cpu" of one run of "$@": wall time, and user + sys of it and its children.
cputime() {
  local TIMEFORMAT='%R %U %S' t
  t=$({ time "$@" >/dev/null 2>&1; } 2>&1 | tail -1)
  awk -v t="$t" 'BEGIN{split(t, a, " "); printf "%08.3f %.3f\n", a[1], a[2] + a[3]}'
}
echo "== first builds (empty cache): wall and processor time (zelv and every child), all $(nproc) cores and 4"
for row in "hot800 2.0 -" "hot4000 8.0 3.0" "subs800 1.5 -"; do
  read -r p cpu wall4 <<<"$row"
  [ "$p" != hot800 ] || wall4=1.0
  read -r aw ac fw fc perline <<<"$(firstbuild "$p" 3)"
  printf '%-34s %4d bytes/line  wall %5.2f s  cpu %5.2f s   4 cores: wall %5.2f s  cpu %5.2f s   target cpu <= %s%s\n' \
    "$p, $(wc -l < "$work/$p.bas") lines" "$perline" "$aw" "$ac" "$fw" "$fc" "$cpu" \
    "$([ "$wall4" = - ] || echo ", 4-core wall <= $wall4")"
  rm -f "$install/$p"
done
# One DO loop around the program: its first build, and its twin with a 4-line loop.
for p in doloop4 doloop1000; do
  read -r aw ac fw fc perline <<<"$(firstbuild "$p" 3)"
  printf '%-34s %4d bytes/line  wall %5.2f s  cpu %5.2f s   4 cores: wall %5.2f s  cpu %5.2f s%s\n' \
    "one DO loop, $(wc -l < "$work/$p.bas") lines" "$perline" "$aw" "$ac" "$fw" "$fc" \
    "$([ $p = doloop1000 ] && echo '   target wall <= 1.5')"
  rm -f "$install/$p"
done
# hot4000 with the factor of one line of SUB filler50 set to $1 (5 as it is).
edited() {
  awk -v n="$1" '/^SUB filler50 /{f=1} f&&/c& = c& \+ a& \* 5$/{sub(/\* 5$/,"* " n);f=0} {print}' \
    "$work/hot4000.bas" > "$work/hot4000.edit.bas"
  rm -f "$install/hot4000.edit"
  (cd "$install" && ./zelv -c "$work/hot4000.edit.bas")
}
rm -rf "$install/internal/cache"
edited 5 >/dev/null 2>&1
times=()
for n in 6 7 8; do
  s=$(now); edited "$n" >/dev/null 2>&1; times+=("$(since "$s")")
done
list="$install/internal/temp/parts.txt"
shell=$(grep -qx shell.o "$list" && echo 0 || echo 1)
printf '%-34s zelv -c %6.2f s  (%s of %s units compiled)   target <= 1.0\n' "hot loop, $(wc -l < "$work/hot4000.bas") lines, SUB edited" \
  "$(printf '%s\n' "${times[@]}" | sort -n | sed -n 2p)" "$(($(grep -c 'cpp$' "$list") + shell))" \
  "$(($(grep -c '' "$list") + shell))"
# hot4000 with $1 lines added after the DIM of SUB filler50: every later line moves.
added() {
  awk -v n="$1" '{print} /^SUB filler50 /{f=1} f&&/DIM c&/{for (i = 1; i <= n; i++) print "  c& = c& + " i; f=0}' \
    "$work/hot4000.bas" > "$work/hot4000.add.bas"
  rm -f "$install/hot4000.add"
  (cd "$install" && ./zelv -c "$work/hot4000.add.bas")
}
added 0 >/dev/null 2>&1
times=()
for n in 1 2 3; do
  s=$(now); added "$n" >/dev/null 2>&1; times+=("$(since "$s")")
done
shell=$(grep -qx shell.o "$list" && echo 0 || echo 1)
printf '%-34s zelv -c %6.2f s  (%s of %s units compiled)   target <= 1.0\n' "hot loop, $(wc -l < "$work/hot4000.bas") lines, line added" \
  "$(printf '%s\n' "${times[@]}" | sort -n | sed -n 2p)" "$(($(grep -c 'cpp$' "$list") + shell))" \
  "$(($(grep -c '' "$list") + shell))"
rm -f "$install/hot4000.edit" "$install/hot4000.add" "$install/hot800" "$install/hot4000"
# The same program once more: nothing changed, so nothing is built.
full subs800 >/dev/null 2>&1
again=$(median 3 again subs800)
printf '%-34s zelv -c %6.2f s  (%s)\n' "subs800 again, unchanged" "$again" \
  "$(grep -q 'is current' "$install/internal/temp/build.log" && echo "not built again" || echo "BUILT AGAIN")"
rm -f "$install/subs800" "$install/subs500" "$install/subs300" "$install/subs70"
floor=$(median 3 g++ -O2 -o "$work/floor" "$work/floor.cpp" -lSDL)
printf '%-34s g++     %6.2f s\n' "hand-written 10-line SDL program" "$floor"
echo "  build line: $(cat "$install/internal/c/makeline_lnx.txt")"

echo "== start-up"
gcc -O2 -o "$work/sdlfloor" "$work/sdlfloor.c" -lSDL
ours=$(median 9 run_in_work empty)
sdl=$(median 9 run_in_work sdlfloor)
printf '%-34s %6.3f s   SDL floor %6.3f s   ratio %6.2f   target <= 1.5 (median of 9)\n' \
  "empty program (SYSTEM) to exit" \
  "$ours" "$sdl" "$(ratio "$ours" "$sdl")"
# Every library the dynamic loader starts, those opened later with dlopen included.
libraries() { (cd "$work" && LD_DEBUG=libs "./$1" 2>&1 >/dev/null | grep -c 'calling init:'); }
# Debian's SDL 1.2 links its sound and video back-ends (PulseAudio, ALSA, libcaca,
# X11) and so loads their libraries itself: the floor is what it needs.
printf '%-34s %6d       SDL floor %6d              target <= 20\n' "shared libraries loaded" "$(libraries empty)" \
  "$(libraries sdlfloor)"

bash "$root/bench/compiler/main/editor_f5.sh" "${1:-}"
