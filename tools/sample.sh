#!/bin/bash
# Runs the sample program headless and shows its final screen on standard output.
set -e
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZELV_SCREEN=-
if [ -x build/zelv/zelv ] && build/zelv/zelv -c "$PWD/tests/programs/sample/hello.bas" >/dev/null 2>&1 \
   && [ -x tests/programs/sample/hello ]; then
  tests/programs/sample/hello
else
  echo "sample: the compiler does not build programs yet; running the runtime self-check"
  build/zelv/zelv
  echo "zelv exited with code $?"
fi
