#!/bin/sh
# Runs the build line of a user's program: its arguments are the C++ compiler's
# command. A program whose generated main module (the main.txt that the shell
# includes) is above `limit` bytes (about 430 lines of BASIC) is built at -O0
# instead: a 500-line program with a dozen SUBs takes about four times as long at
# -O2 as at -O0, and -O1 saves little of that, so only -O0 keeps the build of such
# a program near a second. Such a program starts with runtime/program_large.h,
# whose precompiled header is made for -O0. Only shell built-ins and one wc run here, since this is on the path of
# every build.
limit=100000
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
      if [ "$size" -gt "$limit" ]; then
        set -- "$@" -O0
        [ -f runtime/program_large.h.gch ] && set -- "$@" -include runtime/program_large.h
      fi
      break
      ;;
  esac
done
exec "$@"
