#!/bin/bash
# Compiles the sample BASIC program with zelv -c and runs it headless, showing its
# final screen on standard output.
set -e
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ZELV_SCREEN=/dev/null build/zelv/zelv -c "$PWD/tests/programs/sample/hello.bas" >/dev/null 2>&1 || {
  echo "zelv -c tests/programs/sample/hello.bas failed (see build/zelv/internal/temp/build.log)" >&2
  exit 1
}
ZELV_SCREEN=- build/zelv/hello 2>/dev/null
