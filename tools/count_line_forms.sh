#!/bin/bash
# Counts, over compiler/, editor/ and app/, what is left of the line carried as a
# joined text of elements and of one line's state kept in globals: each count
# beside the most it is meant to reach. It prints and never fails.
cd "$(dirname "$0")/.." || exit 0
dirs=(compiler editor app)
count() { grep -rhoP "$1" "${dirs[@]}" | wc -l; }
files() { grep -rlP "$1" "${dirs[@]}" | wc -l; }
# Mutable compiler globals: extern variables that are not const (function
# pointers included).
externs=$(grep -rhE '^\s*extern\s' compiler | grep -v 'const ' | grep -vE '^[^(]*\((\w|\))' | wc -l)
row() { printf '%-42s %6s   at most %s%s\n' "$1" "$2" "$3" "$([ "$2" -le "$3" ] || echo '   (not yet)')"; }
echo "line forms over ${dirs[*]}:"
row "elementat" "$(count '\belementat\b')" 0
row "ElementIndex" "$(count '\bElementIndex\b')" 0
row "files naming elementseparator" "$(files '\belementseparator\b')" 2
row "joinseparator" "$(count '\bjoinseparator\b')" 0
row "std::string &layout" "$(count 'std::string &layout\b')" 0
row "C-EL" "$(count 'C-EL')" 0
row "dotcode" "$(count '\bdotcode\b')" 0
row "the global linestate" "$(grep -rhE '^\s*extern\s+LineState\s+linestate\b' compiler | wc -l)" 0
row "the global statementstate" "$(grep -rhE '^\s*extern\s+StatementState\s+statementstate\b' compiler | wc -l)" 0
row "mutable compiler externs" "$externs" 4
exit 0
