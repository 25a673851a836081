#!/bin/sh
# Runs the build line of a user's program: its arguments are the C++ compiler's
# command. The larger the generated code (main.txt that the shell includes, and
# the parts beside it), the lower the level, so that a build stays near a second:
# -O2 costs about 28 microseconds a byte, -Og about 9 and -O0 about 6.5. Above
# `limit` bytes (about 70 lines of BASIC) a program builds at -Og, whose code
# runs close to -O2's and which reads the same precompiled header; above `large`
# bytes (about 430 lines) at -O0, with runtime/program_large.h first, whose
# precompiled header is made for -O0. The compiler splits such a program into
# parts when it can (compiler/main/build_parts.cpp, whose bound is `limit` too)
# and lists them in parts.txt beside main.txt: then the shell and each part
# compile at the same time, each with the line's words before the shell (and the
# -f options after it), and the line links their objects in the shell's place.
# Only shell built-ins and one wc run here when there are no parts, since this is
# on the path of every build.
limit=16000
large=100000
shell=
temp=
extra=
for arg in "$@"; do
  case "$arg" in
    vxx*.cpp)
      shell=$arg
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
      [ -n "$main" ] && temp=${main%/*}
      if [ -n "$temp" ] && [ -f "$temp/parts.txt" ]; then
        while IFS= read -r part; do
          [ -f "$temp/${part%.cpp}.txt" ] && size=$((size + $(wc -c < "$temp/${part%.cpp}.txt")))
        done < "$temp/parts.txt"
      fi
      if [ "$size" -gt "$large" ]; then
        extra=-O0
        [ -f runtime/program_large.h.gch ] && extra="$extra -include runtime/program_large.h"
      elif [ "$size" -gt "$limit" ]; then
        extra=-Og
      fi
      break
      ;;
  esac
done
if [ -z "$temp" ] || [ ! -f "$temp/parts.txt" ]; then
  exec "$@" $extra
fi

# Compiles $1 into $2 with the words of the line (the rest) before the shell, and
# the code-generation options among the words after it (a sanitizer's -f...).
compile() {
  unit=$1 object=$2
  shift 2
  first=1 after=0
  for word do
    [ "$first" = 1 ] && set --
    first=0
    if [ "$word" = "$shell" ]; then
      after=1
      continue
    fi
    case $after$word in
      0* | 1-f*) set -- "$@" "$word" ;;
    esac
  done
  rm -f "$object"
  "$@" $extra -c "$unit" -o "$object"
}

# One job per unit, each with a log of its own, shown in order when all are done.
name=${shell##*/}
objects="$temp/${name%.cpp}.o"
compile "$shell" "$objects" "$@" >"$objects.log" 2>&1 &
jobs=$!
while IFS= read -r part; do
  [ -n "$part" ] || continue
  object="$temp/${part%.cpp}.o"
  compile "$temp/$part" "$object" "$@" >"$object.log" 2>&1 &
  jobs="$jobs $!"
  objects="$objects $object"
done < "$temp/parts.txt"
failed=0
for job in $jobs; do
  wait "$job" || failed=1
done
for object in $objects; do
  cat "$object.log"
  rm -f "$object.log"
done
[ "$failed" = 0 ] || exit 1

# The line itself links, with the objects in the shell's place.
first=1
for word do
  [ "$first" = 1 ] && set --
  first=0
  if [ "$word" = "$shell" ]; then
    set -- "$@" $objects
  else
    set -- "$@" "$word"
  fi
done
exec "$@"
