#!/bin/bash
# Runs every test headless: installs the packages, checks the layers' includes and
# the format, prints the counts of tools/count_line_forms.sh, builds (a warning
# from the project's sources is an error), runs CTest, then the unit tests and the
# compiler fuzz once more under AddressSanitizer and UndefinedBehaviorSanitizer.
set -e
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
bash tools/deps.sh
bash tools/check_layers.sh
bash tools/check_format.sh
# What is left of the line as joined text and of the line's state in globals.
bash tools/count_line_forms.sh
# A warning from the project's own sources fails the build.
cmake -S . -B build -DZELV_WERROR=ON >/dev/null
bash tools/build.sh
(cd build && ctest --output-on-failure -j"$(nproc)" --timeout 300)
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DZELV_SANITIZE=ON -DZELV_WERROR=ON >/dev/null
cmake --build build-asan -j"$(nproc)"
(cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j"$(nproc)" --timeout 600 -L unit)
# The compiler fuzz once with the sanitized zelv: a sanitizer's report aborts the
# compile (or the built program), which the fuzz counts as a signal.
(cd build-asan && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=abort_on_error=1 \
  ctest --output-on-failure --timeout 1800 -R '^CompileFuzz\.MutatedPrograms$')
