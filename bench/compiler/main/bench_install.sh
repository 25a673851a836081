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
