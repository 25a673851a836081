#!/bin/bash
# Runs the sample program headless and shows its final screen on standard output.
set -e
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZELV_SCREEN=-
if [ -x build/zelv/zelv ] && build/zelv/zelv -c "$PWD/tests/programs/sample/hello.bas" >/dev/null 2>&1 \
   && [ -x tests/programs/sample/hello ]; then
  tests/programs/sample/hello
else
  # Until then: a main module written by hand in C++, built against the installation.
  C=build/zelv/internal/c
  mkdir -p build/sample
  g++ -std=c++17 -O1 -I"$C" tools/sample_runtime.cpp "$C/libzelvrt.a" $(cat "$C/link_libs.txt") \
    -o build/sample/sample_runtime
  rc=0
  build/sample/sample_runtime a "b c" || rc=$?
  echo "sample exited with code $rc"
fi
