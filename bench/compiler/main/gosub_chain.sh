#!/bin/bash
# Build time of GOSUB chains: a program of n lines "lK: GOSUB lK+1: RETURN" (every
# line one GOSUB and one RETURN), built with zelv -c for several n, beside the
# build of a 10-line program without GOSUB (the toolchain's floor). The generated
# return dispatch grows with the number of GOSUBs plus RETURNs, so the time over
# the floor should grow about linearly with n. Target: 250 lines within 5 s.
# Pass the installation folder as the argument (default build/zelv), and the
# chain lengths after it (default 25 100 250 1000).
set -e
root="$(cd "$(dirname "$0")/../../.." && pwd)"
install="$(cd "${1:-$root/build/zelv}" && pwd)"
shift || true
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(25 100 250 1000)
work=$(mktemp -d /tmp/zelv_bench_gosub_XXXXXX)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZELV_SCREEN=/dev/null LC_ALL=C

now() { date +%s.%N; }
since() { awk -v a="$(now)" -v b="$1" 'BEGIN{printf "%.2f", a-b}'; }
build() {
  local s
  s=$(now)
  (cd "$install" && ./zelv -c "$work/$1.bas" >/dev/null 2>&1) || {
    echo "zelv -c $1.bas failed; see $install/internal/temp/build.log"; exit 1; }
  since "$s"
}

{
  for i in $(seq 1 9); do echo "PRINT \"line $i\"; $i * 2"; done
  echo "SYSTEM"
} > "$work/small.bas"
floor=$(build small)
rm -f "$install/small"

echo "== GOSUB chains, zelv -c (wall time)"
printf '%-28s %8.2f s\n' "10-line program, no GOSUB" "$floor"
for n in "${sizes[@]}"; do
  {
    echo "GOSUB l1"
    echo "PRINT \"done\""
    echo "SYSTEM"
    for i in $(seq 1 "$((n - 1))"); do echo "l$i: GOSUB l$((i + 1)): RETURN"; done
    echo "l$n: RETURN"
  } > "$work/chain$n.bas"
  t=$(build "chain$n")
  (cd "$install" && ZELV_SCREEN="$work/chain$n.screen" ./"chain$n" >/dev/null 2>&1) || true
  result=$(head -1 "$work/chain$n.screen" 2>/dev/null)
  rm -f "$install/chain$n"
  printf '%-28s %8.2f s   (over the floor %6.2f s; ran: %s)\n' "chain of $n lines" "$t" \
    "$(awk -v a="$t" -v b="$floor" 'BEGIN{printf "%.2f", a-b}')" "${result:-nothing}"
done
echo "  build line: $(head -1 "$install/internal/c/makeline_lnx.txt")"
