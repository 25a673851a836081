#!/bin/bash
# Configures and builds ZELV into build/ (the installation folder is build/zelv).
set -e
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
