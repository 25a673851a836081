#!/bin/bash
# Fresh-machine set-up: installs the packages, builds, and runs the sample program headless.
set -e
cd "$(dirname "$0")/.."
bash tools/deps.sh
bash tools/build.sh
bash tools/sample.sh
