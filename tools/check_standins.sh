#!/bin/bash
# Fails when a library defines a symbol both weakly (a stand-in) and strongly (the
# real thing): in a static library the stand-in can then win at link time.
status=0
for lib in "$@"; do
  clash=$(nm --defined-only "$lib" 2>/dev/null |
    awk 'NF==3 && $2 ~ /^[WVTDBR]$/ {print ($2=="W"||$2=="V") ? "w" : "s", $3}' | sort -u |
    awk '{k[$2]=k[$2] $1} END {for (s in k) if (k[s] ~ /w/ && k[s] ~ /s/) print s}' |
    grep -v -E '^_Z(NS|NK|St|TV|TI|TS|GV|TH|TW)' | c++filt)
  if [ -n "$clash" ]; then
    echo "$lib: stand-ins shadowing real definitions:"; echo "$clash"; status=1
  fi
done
exit $status
