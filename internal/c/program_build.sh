#!/bin/sh
# Runs the build line of a user's program: its arguments are the C++ compiler's
# command. Each unit builds at the level of what it holds, which the compiler
# writes as its first line (compiler/main/unit_levels.cpp): "// unit level -O0"
# for code that runs once, the quickest level to build, with
# runtime/program_large.h first, whose precompiled header is made for -O0;
# "-Og" for code that loops, whose loops run there as fast as at -O2 at half the
# build's cost; "-O2" (the line's level) for code that loops call again and
# again. A unit without the mark (a program the compiler did not split) builds
# at the level of its size, so that a build stays near a second: -O2 costs about
# 13 microseconds a byte, -Og about 7 and -O0 about 4. Up to `limit` bytes it
# builds at the line's level (-O2); above it at -Og, which reads the same
# precompiled header; above `large` bytes at -O0. An optimised unit starts each
# loop at a 64-byte boundary: a short hot loop then fits one fetch block wherever
# the link puts its function, so it runs as fast in a large program as in a
# small one (across a boundary it ran about 30 percent slower). The compiler
# splits a program past `limit` into parts when it can
# (compiler/main/build_parts.cpp) and lists them in parts.txt beside main.txt:
# then the shell (with the main module that main.txt holds) and each part
# compile at once, each with the line's words before the shell (and the -f
# options after it), and the line links their objects in the shell's place.
# Only shell built-ins and one wc run here when there are no parts, since this
# is on the path of every build.
limit=16000
large=100000
# The level of a unit of $1 bytes of generated code, in extra; $2 is its mark's
# level (empty for none).
level() {
  extra=-falign-loops=64
  case $2 in
    -O2) ;;
    -Og) extra="-Og $extra" ;;
    *)
      if [ "$2" = -O0 ] || [ "$1" -gt "$large" ]; then
        extra=-O0
        [ -f runtime/program_large.h.gch ] && extra="$extra -include runtime/program_large.h"
      elif [ "$1" -gt "$limit" ]; then
        extra="-Og $extra"
      fi
      ;;
  esac
}
bytes() { if [ -f "$1" ]; then wc -c < "$1"; else echo 0; fi; }
# In mark, the level that the first line of the file $1 names, else nothing.
marked() {
  mark= first=
  [ -f "$1" ] && IFS= read -r first < "$1"
  case "$first" in '// unit level -O0' | '// unit level -Og' | '// unit level -O2') mark=${first#// unit level } ;; esac
}
shell=
temp=
size=0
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
      [ -n "$main" ] && size=$(bytes "$main") && temp=${main%/*}
      break
      ;;
  esac
done
if [ -z "$temp" ] || [ ! -f "$temp/parts.txt" ]; then
  marked "$main"
  level "$size" "$mark"
  exec "$@" $extra
fi

# Compiles $1 into $2 at the level of $3 bytes, with the words of the line (the
# rest) before the shell, and the code-generation options among the words after
# it (a sanitizer's -f...).
compile() {
  unit=$1 object=$2
  if [ "$unit" = "$shell" ]; then marked "$main"; else marked "$unit"; fi
  level "$3" "$mark"
  shift 3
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

# One job per unit, at most one per core at a time, the largest first, and the
# next as soon as any job ends (a job's end is a line on a pipe of its own, since
# the shell's wait takes one job by name); each with a log of its own, shown in
# order when all are done. A line of the list that names an object (the shell's is
# shell.o) is one the compiler found already built.
# The cores this process may use (nproc reads its affinity, so taskset holds).
cores=$(nproc 2>/dev/null) || cores=4
objects="$temp/shell.o"
units=
grep -qx 'shell.o' "$temp/parts.txt" || units="$size $shell $temp/shell.o
"
texts=
while IFS= read -r part; do
  case "$part" in
    shell.o | '') ;;
    *.o) objects="$objects $temp/$part" ;;
    *)
      text="$temp/${part%.cpp}.txt"
      if [ -f "$text" ]; then
        texts="$texts $text"
      else
        units="${units}0 $temp/$part ${text%.txt}.o
"
      fi
      objects="$objects ${text%.txt}.o"
      ;;
  esac
done < "$temp/parts.txt"
# The parts' sizes from one wc (a process for each took longer than the list).
[ -z "$texts" ] || units="$units$(wc -c $texts | while read -r n text; do
  [ "$text" = total ] || echo "$n ${text%.txt}.cpp ${text%.txt}.o"
done)
"
ends=$(mktemp -u "${TMPDIR:-/tmp}/zelv_build_XXXXXX") && mkfifo -m 600 "$ends" && exec 3<>"$ends" || ends=
[ -z "$ends" ] || rm -f "$ends"
running= count=0 failed=0
waitany() {
  if [ -n "$ends" ]; then
    read -r status <&3
    [ "$status" = 0 ] || failed=1
  else
    set -- $running
    wait "$1" || failed=1
    shift
    running=" $*"
  fi
  count=$((count - 1))
}
start() {
  [ "$count" -lt "$cores" ] || waitany
  if [ -n "$ends" ]; then
    {
      compile "$@" >"$2.log" 2>&1
      echo $? >&3
    } &
  else
    compile "$@" >"$2.log" 2>&1 &
    running="$running $!"
  fi
  count=$((count + 1))
}
while read -r bytes unit object; do
  [ -z "$unit" ] || start "$unit" "$object" "$bytes" "$@"
done <<EOF
$(printf '%s' "$units" | sort -k1,1nr)
EOF
while [ "$count" -gt 0 ]; do
  waitany
done
wait
[ -z "$ends" ] || exec 3>&-
# Only compiled units have a log: no process per unit taken from the cache.
logs=
for object in $objects; do
  [ -f "$object.log" ] && logs="$logs $object.log"
done
[ -z "$logs" ] || { cat $logs; rm -f $logs; }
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
