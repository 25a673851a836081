# The build benches' own installation, so that they can run beside other builds:
# benchinstall NAME [FOLDER] copies FOLDER (default build/zelv) into a fresh
# /tmp/zelv_bench_NAME_XXXXXX, removed on exit, with its cache and temporary
# folders emptied, and sets work and install; the programs run headless.
benchinstall() {
  local from
  from="$(cd "${2:-$root/build/zelv}" && pwd)"
  work=$(mktemp -d "/tmp/zelv_bench_$1_XXXXXX")
  trap 'rm -rf "$work"' EXIT
  install="$work/install"
  cp -r "$from" "$install"
  rm -rf "$install/internal/cache" "$install/internal/temp"*
  mkdir -p "$install/internal/temp"
  export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZELV_SCREEN=/dev/null LC_ALL=C
}
# fillersub K [FACTOR]: SUB fillerK of the build benches' programs (assignments,
# single-line IFs and string work); with FACTOR, a last line that adds c& times
# FACTOR to a&, the line an edit of the SUB changes.
fillersub() {
  local j
  echo "SUB filler$1 (a&, b\$)"
  echo "  DIM c&, d#, e\$"
  for j in $(seq 1 12); do
    echo "  c& = c& + a& * $j"
    echo "  IF c& > $((j * 100)) THEN d# = d# + c& / $j ELSE e\$ = e\$ + b\$"
    echo "  b\$ = LEFT\$(b\$ + STR\$(c&), 40)"
  done
  if [ -n "$2" ]; then echo "  a& = a& + c& * $2"; fi
  echo "END SUB"
}
