#!/bin/bash
# Compiles one BASIC program with zelv -c and runs it headless; compares its final
# text screen with NAME.out, chosen pixels of its final graphics screen with
# NAME.pixels and the files it writes with NAME.FILE.expect. A
# NAME.script beside the program is its input (ZELV_SCRIPT). NAME.needs lists
# companion programs (paths beside NAME.bas) that RUN "file" or CHAIN start; they
# are compiled first and placed beside the program. A NAME.display beside it runs
# the program in a real window on an Xvfb server of its own (exit 77, a skip,
# where Xvfb cannot start).
# Arguments: the installation folder, the program, a scratch folder.
set -u
install=$1 source=$2 work=$3
name=$(basename "$source" .bas)
expected=${source%.bas}
rm -rf "$work" && mkdir -p "$work"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unset ZELV_SCRIPT
if ! ZELV_SCREEN="$work/compile.txt" "$install/zelv" -c "$source" >/dev/null 2>"$work/compile.err"; then
  echo "zelv -c failed:"; cat "$work/compile.txt"
  # A failed C++ build names its log, which the folder's next build overwrites.
  log=$(sed -n 's/^Build log: *//p' "$work/compile.txt" | head -n 1 | sed 's/ *$//')
  [ -n "$log" ] && [ -f "$log" ] && { echo "--- $log"; cat "$log"; }
  exit 1
fi
# The executable lies in the installation folder; it runs in a folder of its own.
mv "$install/$name" "$work/$name" || exit 1
if [ -f "$expected.needs" ]; then
  while read -r companion; do
    [ -n "$companion" ] || continue
    other=$(basename "$companion" .bas)
    if ! ZELV_SCREEN="$work/compile.txt" "$install/zelv" -c "$(dirname "$source")/$companion" >/dev/null \
      2>"$work/compile.err"; then
      echo "zelv -c $companion failed:"; cat "$work/compile.txt"; exit 1
    fi
    mv "$install/$other" "$work/$other" || exit 1
  done <"$expected.needs"
fi
cd "$work"
if [ -f "$expected.script" ]; then export ZELV_SCRIPT="$expected.script"; fi
runner=()
if [ -f "$expected.display" ]; then
  command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
  # Xvfb picks a free display and writes its number once it takes connections.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null' EXIT
  for _ in $(seq 100); do grep -q . "$work/display" 2>/dev/null && break; sleep 0.1; done
  grep -q . "$work/display" || { echo "Xvfb cannot start here: skipped"; exit 77; }
  export SDL_VIDEODRIVER=x11 DISPLAY=":$(head -n 1 "$work/display")" ASAN_OPTIONS=detect_leaks=0
  runner=(timeout 60)
fi
# Through a pipe, so that the run ends only when every program it started (RUN
# "file", CHAIN) has ended too: each holds the pipe's writing end. A busy X server
# may refuse the first connection (exit code 100): the run is tried again.
for _ in 1 2 3; do
  ZELV_SCREEN="$work/screen.txt" "${runner[@]}" "./$name" 2>"$work/run.err" | cat >/dev/null
  [ "${PIPESTATUS[0]}" = 100 ] && [ -f "$expected.display" ] || break
  sleep 0.3
done
status=0
if [ -f "$expected.out" ] && ! diff -u "$expected.out" "$work/screen.txt"; then status=1; fi
# NAME.pixels: lines "X Y RRGGBB" that the final graphics screen (a BMP) must show.
if [ -f "$expected.pixels" ]; then
  bmp=$work/screen.txt
  le32() { od -An -tu4 -j "$1" -N 4 "$bmp" | tr -d ' '; }
  if [ "$(head -c 2 "$bmp")" != "BM" ]; then
    echo "the final screen is no BMP"; status=1
  else
    offset=$(le32 10) width=$(le32 18) height=$(le32 22)
    row=$(( (width * 3 + 3) / 4 * 4 ))
    while read -r x y rgb; do
      case $x in ''|'#'*) continue ;; esac
      at=$(( offset + (height - 1 - y) * row + x * 3 ))
      got=$(od -An -tx1 -j "$at" -N 3 "$bmp" | awk '{print toupper($3 $2 $1)}')
      if [ "$got" != "${rgb^^}" ]; then echo "pixel ($x, $y): expected $rgb, got $got"; status=1; fi
    done <"$expected.pixels"
  fi
fi
for f in "$expected".*.expect; do
  [ -e "$f" ] || continue
  written=${f#"$expected".}
  written=${written%.expect}
  if ! cmp -s "$f" "$work/$written"; then echo "file $written differs"; diff -u "$f" "$work/$written"; status=1; fi
done
exit $status
