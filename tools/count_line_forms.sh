#!/bin/bash
# Counts, over compiler/, editor/ and app/, what is left of the line carried as a
# joined text of elements, of one line's state kept in globals and of the passes
# that read the generated C++ back: each count beside the most it is meant to
# reach. It prints and never fails.
cd "$(dirname "$0")/.." || exit 0
dirs=(compiler editor app)
count() { grep -rhoP "$1" "${dirs[@]}" | wc -l; }
files() { grep -rlP "$1" "${dirs[@]}" | wc -l; }
# Mutable compiler globals: extern variables that are not const (function
# pointers included).
externs=$(grep -rhE '^\s*extern\s' compiler | grep -v 'const ' | grep -vE '^[^(]*\((\w|\))' | wc -l)
row() { printf '%-46s %6s   at most %s%s\n' "$1" "$2" "$3" "$([ "$2" -le "$3" ] || echo '   (not yet)')"; }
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
# Mutable variables at file scope (in a namespace or not) over every folder of
# the compiler, beside the compiler record itself: a declaration that starts its
# line, is neither const nor extern and declares no function (one name or a list
# of them, with or without an initialiser, a call in it or not).
statics=$(grep -rhP '^(static\s+|thread_local\s+)*(?!const\b|constexpr\b|extern\b|using\b|typedef\b|return\b|namespace\b|struct\b|class\b|enum\b|template\b|friend\b)[A-Za-z_][\w:]*(<[^;]*>)?[\s*&]+[A-Za-z_]\w*(\[[^]]*\])*(\s*,\s*[*&]*[A-Za-z_]\w*(\[[^]]*\])*)*(\s*=[^;]*|\s*\{[^;]*\})?;\s*(//.*)?$' compiler |
  grep -cv '^CompilerState compiler;')
row "mutable file-scope statics" "$statics" 0

# The compiler keeps what it emits as records: what is left of the passes that
# read the generated C++ back. A scanner counts where a function of that name
# is defined (a line that starts with its type, not a call).
echo "scanners of the generated C++ over ${dirs[*]}:"
for name in tokenize codeonly findword jumpsof labelof linekind countgotos braces opener blockend eachposition \
  plaindeclarator numericparameters temporaryvalue callednames bracketedpart makesnotemporary harmlesscall \
  includedname constantvalue routinename mayholdposition; do
  row "$name defined" "$(grep -rhP "^(?!\s)(?!return\b)[\w:<>,\s*&]*[\s*&]$name\s*\([^;]*\$" "${dirs[@]}" | wc -l)" 0
done
# A pass's mark in the text is named by the pass that writes it alone.
for mark in ZELV_STACK_FRAME_LOCALS '_byvalue|VALUE_TWIN_SUFFIX' '#define VR_'; do
  row "files naming the mark ${mark%%|*}" "$(grep -rlE --include='*.cpp' "$mark" compiler | wc -l)" 1
done
# The temporary folder is listed by the object cache's reuse alone.
row "other files that list a folder" "$(grep -rlE '\bopendir\(' compiler | grep -cv 'build_reuse.cpp')" 0
exit 0
