#!/bin/bash
# Start-up wall time: a program whose VXMAIN only ends (SYSTEM), built against the
# installation like a compiled BASIC program and run headless. Prints each run's
# time and the median; the target is well under 0.2 s.
set -e
cd "$(dirname "$0")/../../.."
C=build/zelv/internal/c
[ -f "$C/libzelvrt.a" ] || { echo "build first: bash tools/build.sh"; exit 1; }
mkdir -p build/bench
cat > build/bench/startup_program.cpp <<'CPP'
#include "runtime/runtime.h"
void *VXMAIN(void *) {
  close_program = 1;
  end();
}
CPP
g++ -std=c++17 -O2 -I"$C" build/bench/startup_program.cpp "$C/libzelvrt.a" $(cat "$C/link_libs.txt") \
  -o build/bench/startup_program
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
runs=${1:-15}
times=()
for i in $(seq "$runs"); do
  t0=$(date +%s%N)
  build/bench/startup_program
  t1=$(date +%s%N)
  times+=($(( (t1 - t0) / 1000 )))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
printf 'start-up to exit, %d runs (ms):' "$runs"
for t in "${times[@]}"; do printf ' %d.%d' $((t / 1000)) $(((t % 1000) / 100)); done
m=${sorted[$((runs / 2))]}
printf '\nmedian %d.%d ms, min %d.%d ms, max %d.%d ms (target: well under 200 ms)\n' \
  $((m / 1000)) $(((m % 1000) / 100)) $((sorted[0] / 1000)) $(((sorted[0] % 1000) / 100)) \
  $((sorted[runs - 1] / 1000)) $(((sorted[runs - 1] % 1000) / 100))
