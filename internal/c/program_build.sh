#!/bin/sh
# Runs the build line of a user's program: its arguments are the C++ compiler's
# command. The optimiser's time grows faster than the size of one function, so a
# program whose generated main module (the main.txt that the shell includes) is
# above `limit` bytes, about 300 lines of BASIC, is built at -O0 instead: it then
# builds in seconds rather than minutes.
limit=160000
for arg in "$@"; do
  case "$arg" in
    vxx*.cpp)
      main=$(sed -n 's|^#include "\(.*main\.txt\)".*|\1|p' "$arg" | head -n 1)
      size=$(wc -c < "$main" 2>/dev/null || echo 0)
      [ "$size" -gt "$limit" ] && set -- "$@" -O0
      break
      ;;
  esac
done
exec "$@"
