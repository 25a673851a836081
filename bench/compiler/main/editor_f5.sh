#!/bin/bash
# F5 in the editor after an edit of one SUB, as a user meets it: programs of about
# 2,000 and 30,000 lines (a main module and SUBs of 38 lines), built once with
# zelv -c, then opened in the editor (headless, ZELV_SCRIPT), F5, a number of
# the last SUB changed, F5. The row is the time from just before the edit to the
# start of the built program (the editor's check of the changed program, the
# build passes, the one part compiled, the link), beside zelv -c after the same
# kind of edit and the bare link of the program's objects, all on 4 cores
# (taskset -c 0-3, or the cores of F5_CORES), each the median of 3. Targets: at
# most 1.0 s and 3.0 s.
# Pass the installation folder as the argument (default build/zelv); the bench
# works in a copy of it of its own, so that it can run beside other builds.
set -e
root="$(cd "$(dirname "$0")/../../.." && pwd)"
. "$root/bench/compiler/main/bench_install.sh"
benchinstall f5 "${1:-}"
cores=${F5_CORES:-0-3}

now() { date +%s.%N; }
mid() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
# A program with $1 SUBs of 38 lines: its main module notes each start in
# started.txt and calls the last SUB, whose factor is $2.
program() {
  local k
  echo 'OPEN "started.txt" FOR APPEND AS #1: PRINT #1, "run": CLOSE #1'
  echo "filler$1 3, \"x\""
  echo 'SYSTEM'
  for k in $(seq 1 "$1"); do fillersub "$k" "$([ "$k" = "$1" ] && echo "$2" || echo 1)"; done
}
# The modification time of file $1, or "" when it is missing.
mtime() { stat -c %.Y "$1" 2>/dev/null || true; }
# One editor run on $1.bas: F5 (every unit cached), wait $2 ms, the last SUB's
# last line gets a new number, F5. Prints the seconds from the snap taken just
# before the edit to the second start, or "-" when the first run had not
# started by then (the wait was too short).
editorrun() {
  local name=$1 edit=$3 starts="$work/starts.txt" before="$work/before.snap" watcher
  rm -f "$install/started.txt" "$starts" "$before" "$install/$name"
  cat > "$work/f5.script" <<S
wait 1000
key f5
wait $2
key ctrl+end
key up
key end
snap $before
type $edit
key f5
wait $2
key alt+f
key s
S
  # The program's starts, polled: each changes started.txt.
  (last=; while sleep 0.005; do
    m=$(mtime "$install/started.txt"); [ -n "$m" ] && [ "$m" != "$last" ] && echo "$m" >> "$starts" && last=$m
  done) &
  watcher=$!
  (cd "$install" && taskset -c $cores env ZELV_SCRIPT="$work/f5.script" ./zelv "$name" >/dev/null 2>&1) || true
  sleep 0.05
  kill "$watcher" 2>/dev/null; wait "$watcher" 2>/dev/null || true
  awk -v t="$(mtime "$before")" 'NR==1{first=$1} NR==2{second=$1}
    END{if (t == "" || first >= t || second == "") print "-"; else printf "%.2f\n", second - t}' "$starts"
}
printf '== F5 in the editor after an edit of one SUB (4 cores: taskset -c %s; load %s)\n' "$cores" \
  "$(cut -d' ' -f1 /proc/loadavg)"
for row in "52 4000 1.0" "780 30000 3.0"; do
  read -r subs wait target <<<"$row"
  name=f5prog$subs
  program "$subs" 1 | sed 's/$/\r/' > "$install/$name.bas"
  lines=$(wc -l < "$install/$name.bas")
  (cd "$install" && taskset -c $cores ./zelv -c "$name.bas" >/dev/null 2>&1) || {
    echo "zelv -c $name.bas failed"; exit 1; }
  units=$(($(grep -c '' "$install/internal/temp/parts.txt") + 1))
  # zelv -c after the same edit (a new number each time, never in the cache).
  times=()
  for n in 2 3 4; do
    program "$subs" "$n" | sed 's/$/\r/' > "$install/$name.bas"
    s=$(now)
    (cd "$install" && taskset -c $cores ./zelv -c "$name.bas" >/dev/null 2>&1)
    times+=("$(awk -v a="$(now)" -v b="$s" 'BEGIN{printf "%.2f", a - b}')")
  done
  console=$(mid "${times[@]}")
  # The bare link: the build line with the objects of the last build in the
  # shell's place, as program_build.sh runs it.
  line=$(grep '^\$ sh program_build.sh ' "$install/internal/temp/build.log" | tail -1 | sed 's/^\$ sh program_build.sh //')
  objects="../temp/shell.o"
  while IFS= read -r part; do
    case "$part" in shell.o | '') ;; *.o) objects="$objects ../temp/$part" ;; *) objects="$objects ../temp/${part%.cpp}.o" ;; esac
  done < "$install/internal/temp/parts.txt"
  link="${line/ vxx.cpp / $objects }"
  link="${link%-o *}-o '$work/linked'"
  times=()
  for _ in 1 2 3; do
    s=$(now)
    (cd "$install/internal/c" && eval "taskset -c $cores $link" >/dev/null 2>&1) || {
      echo "the link alone failed: $link"; exit 1; }
    times+=("$(awk -v a="$(now)" -v b="$s" 'BEGIN{printf "%.2f", a - b}')")
  done
  linked=$(mid "${times[@]}")
  program "$subs" 1 | sed 's/$/\r/' > "$install/$name.bas"
  times=()
  for k in 1 2 3; do
    program "$subs" 1 | sed 's/$/\r/' > "$install/$name.bas"
    times+=("$(editorrun "$name" "$wait" "$RANDOM$k")")
  done
  # The median of the runs whose first F5 had ended before the edit.
  valid=()
  for t in "${times[@]}"; do [ "$t" = - ] || valid+=("$t"); done
  printf '%-34s F5 %6s s  (zelv -c %5.2f s, link alone %5.2f s, %s units)   target <= %s\n' \
    "one SUB edited, $lines lines" "$([ ${#valid[@]} -gt 0 ] && mid "${valid[@]}" || echo -)" "$console" "$linked" \
    "$units" "$target"
  [ ${#valid[@]} = 3 ] || echo "  ($((3 - ${#valid[@]})) of 3 runs left out: the first F5 had not ended before the edit)"
done
