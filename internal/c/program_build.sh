#!/bin/sh
# Runs the build line of a user's program: its arguments are the C++ compiler's
# command. The optimiser's time grows faster than the size of one function, so a
# program whose generated main module (the main.txt that the shell includes) is
# above `limit` bytes (about 700 lines of PRINT and GOSUB statements, which take
# 2.5 s at -O2) is built at -O0 instead: it then builds in seconds rather than
# minutes. Only shell built-ins and one wc run here,
# since this is on the path of every build.
limit=160000
for arg in "$@"; do
  case "$arg" in
    vxx*.cpp)
      main=
      while IFS= read -r line; do
        case "$line" in
          '#include "'*'main.txt"'*)
            main=${line#*\"}
            main=${main%%\"*}
            break
            ;;
        esac
      done < "$arg"
      size=0
      [ -n "$main" ] && [ -f "$main" ] && size=$(wc -c < "$main")
      [ "$size" -gt "$limit" ] && set -- "$@" -O0
      break
      ;;
  esac
done
exec "$@"
