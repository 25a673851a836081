#!/bin/bash
# The layers of the system, from the top: app > editor > update > compiler >
# runtime. Editor and update both sit on the compiler and the runtime, and the
# updater never uses the editor; the editor reaches the compiler only through
# compiler/compile.h. A layer may use itself and what the table in `allowed`
# below gives it.
#
# The runtime has layers of its own. base (types, errors, time, memory, strings,
# numbers) uses nothing above it; platform (the host's services) uses base;
# screen, io and input use base, platform and each other as the table says;
# machine (the emulated PC) uses those; lifecycle (start-up, the window loop,
# the program's ends, RUN and CHAIN) is the top and may use all of them. The
# headers directly in runtime/ are the built program's view of the whole.
#
#   check_layers.sh                   every #include "..." of the layers' sources
#   check_layers.sh --symbols L=A...  every symbol that the archive A of layer L
#                                     takes from the archive of another layer
#   check_layers.sh --objects O...    every symbol that a runtime object takes
#                                     from an object of another runtime folder
#
# Prints each use against the table and ends with 1 when there is one.
set -o pipefail

# Reads lines "FROM TO HEADER-OR-SYMBOL WHERE" and prints the ones the table refuses.
judge() {
  awk -v what="$1" '
    BEGIN {
      # What each runtime folder may use besides itself.
      runtime_uses["runtime/base"] = " "
      runtime_uses["runtime/platform"] = " runtime/base "
      runtime_uses["runtime/screen"] = " runtime/base runtime/platform runtime/io "
      runtime_uses["runtime/io"] = " runtime/base runtime/platform runtime/screen runtime/input "
      runtime_uses["runtime/input"] = " runtime/base runtime/platform runtime/screen "
      runtime_uses["runtime/machine"] = " runtime/base runtime/platform runtime/screen runtime/io runtime/input "
      runtime_uses["runtime/lifecycle"] = " runtime/base runtime/platform runtime/screen runtime/io runtime/input runtime/machine "
    }
    function allowed(from, to, header) {
      if (from == to || from == "app") return 1
      if (from ~ /^runtime/ && to ~ /^runtime/) return from == "runtime" || index(runtime_uses[from], " " to " ") > 0
      if (to ~ /^runtime/) return 1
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

if [ "$1" != --symbols ] && [ "$1" != --objects ]; then
  cd "$(dirname "$0")/.." || exit 2
  grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' \
    runtime compiler update editor app |
    awk -F: -v layers="^($layers)/" '
    # The layer of a path: its first folder, and for the runtime the folder below it.
    function layer(path, p) {
      split(path, p, "/")
      return p[1] == "runtime" && (3 in p) ? p[1] "/" p[2] : p[1]
    }
    {
      header = $0; sub(/^[^"]*"/, "", header); sub(/".*/, "", header)
      if (header !~ layers) next
      print layer($1), layer(header), header, $1 ":" $2
    }' | judge includes
  exit
fi

# Prints "D LAYER SYMBOL" for what the file defines and "U LAYER SYMBOL" for what it takes.
symbols() {
  nm --defined-only -g "$2" 2>/dev/null | awk -v l="$1" 'NF == 3 {print "D", l, $3}'
  nm --undefined-only "$2" 2>/dev/null | awk -v l="$1" 'NF >= 2 {print "U", l, $NF}'
}

mode=$1
shift
for arg in "$@"; do
  if [ "$mode" = --objects ]; then
    folder=${arg#*/runtime/}
    symbols "runtime/${folder%%/*}" "$arg"
  else
    symbols "${arg%%=*}" "${arg#*=}"
  fi
done | awk '$1 == "D" { owner[$3] = $2; next } { use[$2 " " $3] = 1 }
            END { for (u in use) { split(u, p, " "); if (p[2] in owner && owner[p[2]] != p[1]) print p[1], owner[p[2]], p[2], p[1] } }' |
  judge calls | c++filt
