#!/bin/bash
# Times the text-processing program of the program tests (it writes a 10 MB text,
# counts its lines and words with LINE INPUT #, sorts the distinct words and
# writes them with their counts), then wc and sort on the same text.
# Pass the installation folder as the argument (default build/zelv).
set -e
root="$(cd "$(dirname "$0")/../.." && pwd)"
install="${1:-$root/build/zelv}"
source="$root/tests/programs/files/text_words.bas"
work=$(mktemp -d /tmp/zelv_bench_words_XXXXXX)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZELV_SCREEN=/dev/null LC_ALL=C

now() { date +%s.%N; }
since() { awk -v a="$(now)" -v b="$1" 'BEGIN{printf "%.2f", a-b}'; }

(cd "$install" && ./zelv -c "$source" >/dev/null 2>&1)
mv "$install/text_words" "$work/"
cd "$work"
start=$(now)
./text_words >/dev/null 2>&1
total=$(since "$start")
printf 'text_words (%d bytes of text): %s s in all; %s\n' "$(stat -c %s words.txt)" "$total" "$(tr -d '\r' < times.txt)"

start=$(now); wc words.txt >/dev/null; printf '%-42s %s s\n' "wc words.txt" "$(since "$start")"
start=$(now); sort words.txt >/dev/null; printf '%-42s %s s\n' "sort words.txt" "$(since "$start")"
start=$(now); tr ' ' '\n' < words.txt | tr -d '\r' | sort | uniq -c >/dev/null
printf '%-42s %s s\n' "tr | sort | uniq -c (the same tally)" "$(since "$start")"
