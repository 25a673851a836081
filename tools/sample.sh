#!/bin/bash
# Runs the sample program headless and shows its final screen on standard output.
set -e
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZELV_SCREEN=-
if [ -x build/zelv/zelv ] && build/zelv/zelv -c "$PWD/tests/programs/sample/hello.bas" >/dev/null 2>&1 \
   && [ -x tests/programs/sample/hello ]; then
  tests/programs/sample/hello
else
  echo "sample: the compiler does not build programs yet; zelv's placeholder main module runs instead"
  rc=0
  build/zelv/zelv || rc=$?
  echo "zelv exited with code $rc"
fi
