#!/bin/bash
# Times zelv -c for a 10-line program and a generated 5,000-line program, split into
# the compiler's own time and the toolchain's (the build line run again by itself).
# Target for the small program: under 2 seconds in all. Pass the installation
# folder as the argument (default build/zelv).
set -e
root="$(cd "$(dirname "$0")/../../.." && pwd)"
install="${1:-$root/build/zelv}"
work=$(mktemp -d /tmp/zelv_bench_build_XXXXXX)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZELV_SCREEN=/dev/null

{
  for i in $(seq 1 9); do echo "PRINT \"line $i\"; $i * 2"; done
  echo "SYSTEM"
} > "$work/benchsmall.bas"
{
  for i in $(seq 1 1666); do
    echo "PRINT \"row $i\"; $i + 1"
    echo "GOSUB 9000"
    echo "PRINT LEFT\$(\"abcdef\", 3); LEN(\"x$i\")"
  done
  echo "SYSTEM"
  echo "9000 RETURN"
} > "$work/benchlarge.bas"

now() { date +%s.%N; }
for name in benchsmall benchlarge; do
  lines=$(wc -l < "$work/$name.bas")
  start=$(now)
  (cd "$install" && ./zelv -c "$work/$name.bas" >/dev/null 2>&1)
  total=$(awk -v a="$(now)" -v b="$start" "BEGIN{print a-b}")
  line=$(grep '^\$ ' "$install/internal/temp/build.log" | tail -1 | cut -c3-)
  start=$(now)
  (cd "$install/internal/c" && eval "$line" >/dev/null 2>&1)
  toolchain=$(awk -v a="$(now)" -v b="$start" "BEGIN{print a-b}")
  rm -f "$install/$name" "$install/$name.build1"
  printf '%-10s %5d lines: zelv -c %.2f s = compiler %.2f s + toolchain %.2f s\n' \
    "$name" "$lines" "$total" "$(awk -v a="$total" -v b="$toolchain" "BEGIN{print a-b}")" "$toolchain"
done
