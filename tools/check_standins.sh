#!/bin/bash
# Fails when the libraries linked together into one program define a symbol both
# weakly (a stand-in) and strongly (the real thing), in one library or across
# them: the linker may then keep the stand-in.
clash=$(nm --defined-only "$@" 2>/dev/null |
  awk 'NF==3 && $2 ~ /^[WVTDBR]$/ {print ($2=="W"||$2=="V") ? "w" : "s", $3}' | sort -u |
  awk '{k[$2]=k[$2] $1} END {for (s in k) if (k[s] ~ /w/ && k[s] ~ /s/) print s}' |
  grep -v -E '^_Z(NS|NK|St|TV|TI|TS|GV|TH|TW)' | c++filt)
if [ -n "$clash" ]; then
  echo "stand-ins shadowing real definitions in $*:"; echo "$clash"; exit 1
fi
