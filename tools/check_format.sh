#!/bin/bash
# Fails when a C++ source of the tree differs from what clang-format (Debian's,
# tools/deps.sh) makes of it with .clang-format, and names the files. The tables
# that tools/gen_*.py write are left as the scripts write them.
cd "$(dirname "$0")/.." || exit 2
command -v clang-format >/dev/null || { echo "format check: clang-format is not installed (tools/deps.sh)"; exit 2; }
files=$(find app bench compiler editor internal runtime tests tools update \( -name '*.cpp' -o -name '*.h' \) |
  grep -v -x -F -e compiler/main/codepage_tables.cpp -e runtime/screen/glyph_tables.cpp |
  xargs clang-format --dry-run -Werror 2>&1 | grep 'clang-format-violations' | cut -d: -f1 | sort -u)
[ -z "$files" ] && exit 0
echo "$files"
echo "format check: these files differ from clang-format -i (see .clang-format)"
exit 1
