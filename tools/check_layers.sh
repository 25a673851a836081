#!/bin/bash
# The layers of the system, from the top: app > editor > update > compiler >
# runtime. Editor and update both sit on the compiler and the runtime, and the
# updater never uses the editor; the editor reaches the compiler only through
# compiler/compile.h. A layer may use itself and what the table in `allowed`
# below gives it.
#
#   check_layers.sh                 every #include "..." of the layers' sources
#   check_layers.sh --symbols L=A...  every symbol that the archive A of layer L
#                                   takes from the archive of another layer
#
# Prints each use against the table and ends with 1 when there is one.
set -o pipefail

# Reads lines "FROM TO HEADER-OR-SYMBOL WHERE" and prints the ones the table refuses.
judge() {
  awk -v what="$1" '
    function allowed(from, to, header) {
      if (from == to || from == "app" || to == "runtime") return 1
      if (from == "editor" && to == "update") return 1
      if (from == "editor" && to == "compiler") return what == "calls" || header == "compiler/compile.h"
      return 0
    }
    # The program entry point, which the runtime main() starts on its program thread.
    what == "calls" && $3 ~ /^(_Z6)?VXMAIN(Pv)?$/ { next }
    !allowed($1, $2, $3) { print $4 ": " $1 " " (what == "calls" ? "calls " : "includes ") $3 " (" $2 ")"; bad = 1 }
    END { if (bad) { print "layer check: " what " against the layering (see tools/check_layers.sh)"; exit 1 } }'
}

layers='runtime|compiler|update|editor|app'

if [ "$1" != --symbols ]; then
  cd "$(dirname "$0")/.." || exit 2
  grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' \
    runtime compiler update editor app |
    awk -F: -v layers="^($layers)/" '{
      header = $0; sub(/^[^"]*"/, "", header); sub(/".*/, "", header)
      if (header !~ layers) next
      split($1, a, "/"); split(header, b, "/")
      print a[1], b[1], header, $1 ":" $2
    }' | judge includes
  exit
fi

shift
for pair in "$@"; do
  nm --defined-only -g "${pair#*=}" 2>/dev/null | awk -v l="${pair%%=*}" 'NF == 3 {print "D", l, $3}'
  nm --undefined-only "${pair#*=}" 2>/dev/null | awk -v l="${pair%%=*}" 'NF >= 2 {print "U", l, $NF}'
done | awk '$1 == "D" { owner[$3] = $2; next } { use[$2 " " $3] = 1 }
            END { for (u in use) { split(u, p, " "); if (p[2] in owner && owner[p[2]] != p[1]) print p[1], owner[p[2]], p[2], p[1] } }' |
  judge calls | c++filt
