#!/bin/bash
# Build time of programs whose size is one long routine, which the build cannot
# cut into parts: a SUB of 1,000 and of 4,000 lines "x = x + k: IF x > 100 THEN
# x = 0", each a first build (the cache of parts emptied) with zelv -c, on all the
# cores and on 4 (taskset -c 0-3). Each row shows the wall time, the processor
# time of zelv and every child (user + sys) and the size of the generated C++,
# beside the target: the 1,000-line SUB within 3.0 s
# and the 4,000-line one within 14 s of wall time on this machine.
# Pass the installation folder as the argument (default build/zelv); the bench
# works in a copy of it of its own, so that it can run beside other builds.
set -e
root="$(cd "$(dirname "$0")/../../.." && pwd)"
. "$root/bench/compiler/main/bench_install.sh"
benchinstall units "${1:-}"

# A program that calls one SUB of $1 lines.
longsub() {
  echo "DECLARE SUB big (k AS LONG)"
  echo "big 3"
  echo "SYSTEM"
  echo "SUB big (k AS LONG)"
  echo "DIM x AS LONG"
  for _ in $(seq 1 "$1"); do echo "x = x + k: IF x > 100 THEN x = 0"; done
  echo "PRINT x"
  echo "END SUB"
}
longsub 1000 > "$work/sub1000.bas"
longsub 4000 > "$work/sub4000.bas"

# A first build of $2 with the command prefix $1 (empty, or taskset): "wall cpu",
# the processor time from the shell's own count of its children (times).
firstbuild() {
  local prefix=$1 p=$2
  rm -rf "$install/$p" "$install/internal/cache"
  (
    cd "$install"
    s=$(date +%s.%N)
    $prefix ./zelv -c "$work/$p.bas" >/dev/null 2>&1 || { echo "zelv -c $p.bas failed" >&2; exit 1; }
    e=$(date +%s.%N)
    times > "$work/times"
    awk -v a="$s" -v b="$e" 'function sec(t, m) { m = t; sub(/m.*/, "", m); sub(/^[0-9]*m/, "", t); sub(/s$/, "", t); return m * 60 + t }
      NR == 2 { printf "%.2f %.2f", b - a, sec($1) + sec($2) }' "$work/times"
  )
}
temp="$install/internal/temp"
# The generated C++ of the program's units and the level of the largest.
units() {
  local bytes=0 f
  for f in "$temp/main.txt" "$temp"/part*.txt; do [ -f "$f" ] && bytes=$((bytes + $(wc -c < "$f"))); done
  echo "$((bytes / 1024)) KB"
}

echo "== long routines (first builds; load $(cut -d' ' -f1 /proc/loadavg) on $(nproc) cores)"
for p in sub1000 sub4000; do
  target=3.0
  [ "$p" = sub4000 ] && target=14
  read -r wall cpu <<<"$(firstbuild "" "$p")"
  printf '%-28s zelv -c %6.2f s   processor %6.2f s   C++ %s   target <= %s s\n' \
    "SUB of ${p#sub} lines" "$wall" "$cpu" "$(units)" "$target"
  if command -v taskset >/dev/null; then
    read -r wall cpu <<<"$(firstbuild "taskset -c 0-3" "$p")"
    printf '%-28s zelv -c %6.2f s   processor %6.2f s\n' "  on 4 cores" "$wall" "$cpu"
  fi
done
