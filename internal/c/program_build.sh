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
# This is on the path of every build, so it starts no process it can do
# without: a size is read (one wc) only for a unit without a mark, and one unit
# to compile (the usual rebuild) writes to the line's output, without a log.
limit=16000
large=100000
# The level of a unit in extra: $1 is its size in bytes of generated code, or
# empty to read it from the file $3 where it counts; $2 is its mark's level
# (empty for none).
level() {
  extra=-falign-loops=64
  case $2 in
    -O2) ;;
    -Og) extra="-Og $extra" ;;
    *)
      [ "$2" = -O0 ] || [ -n "$1" ] || set -- "$(bytes "$3")" "$2"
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
main=
for arg in "$@"; do
  case "$arg" in
    vxx*.cpp)
      shell=$arg
      while IFS= read -r line; do
        case "$line" in
          '#include "'*'main.txt"'*)
            main=${line#*\"}
            main=${main%%\"*}
            break
            ;;
        esac
      done < "$arg"
      [ -n "$main" ] && temp=${main%/*}
      break
      ;;
  esac
done
if [ -z "$temp" ] || [ ! -f "$temp/parts.txt" ]; then
  marked "$main"
  level "" "$mark" "$main"
  exec "$@" $extra
fi

# Compiles $1 into $2 at the level of $3 bytes (empty: the size of the file of
# its code), with the words of the line (the rest) before the shell, and the
# code-generation options among the words after it (a sanitizer's -f...).
compile() {
  unit=$1 object=$2
  if [ "$unit" = "$shell" ]; then
    marked "$main"
    level "$3" "$mark" "$main"
  else
    marked "$unit"
    level "$3" "$mark" "${unit%.cpp}.txt"
  fi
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
  "$@" $extra -c "$unit" -o "$object"
}

# The units to compile: the parts, one a line (source and object), and the shell
# unless the list names its object. A line of the list that names an object (the
# shell's is shell.o) is one the compiler found already built.
objects="$temp/shell.o"
parts=
count=0
shellbuilt=
texts=
sizeless=
while IFS= read -r part; do
  case "$part" in
    '') ;;
    shell.o) shellbuilt=1 ;;
    *.o) objects="$objects $temp/$part" ;;
    *)
      unit=$temp/$part object=$temp/${part%.cpp}.o
      if [ -f "${object%.o}.txt" ]; then
        texts="$texts ${object%.o}.txt"
      else
        sizeless="${sizeless}0 $unit $object
"
      fi
      parts="$parts$unit $object
"
      count=$((count + 1))
      objects="$objects $object"
      ;;
  esac
done < "$temp/parts.txt"
if [ -z "$shellbuilt" ]; then
  count=$((count + 1))
  unit=$shell object=$temp/shell.o
fi
# Each compiled unit has a log of its own, shown in order when all are done;
# one unit alone writes to the line's output.
failed=0
if [ "$count" = 1 ]; then
  compile "$unit" "$object" "" "$@" || failed=1
elif [ "$count" -gt 1 ]; then
  # The cores this process may use (nproc reads its affinity, so taskset holds).
  cores=$(nproc 2>/dev/null) || cores=4
fi
if [ "$count" -gt 1 ] && [ "$count" -le "$cores" ]; then
  # No more units than cores: all start at once.
  running=
  [ -n "$shellbuilt" ] || {
    compile "$shell" "$temp/shell.o" "" "$@" >"$temp/shell.o.log" 2>&1 &
    running=" $!"
  }
  while read -r unit object; do
    [ -z "$unit" ] || {
      compile "$unit" "$object" "" "$@" >"$object.log" 2>&1 &
      running="$running $!"
    }
  done <<EOF
$parts
EOF
  for job in $running; do
    wait "$job" || failed=1
  done
elif [ "$count" -gt 1 ]; then
  # At most one job per core at a time, the largest first, and the next as soon
  # as any job ends (a job's end is a line on a pipe of its own, since the
  # shell's wait takes one job by name). The sizes come from one wc (a process
  # for each took longer than the list); a unit without its file of code is 0.
  units=$sizeless
  if [ -z "$shellbuilt" ] && [ -f "$main" ]; then
    texts="$main$texts"
  elif [ -z "$shellbuilt" ]; then
    units="${units}0 $shell $temp/shell.o
"
  fi
  [ -z "$texts" ] || units="$units$(wc -c $texts | while read -r n text; do
    case $text in
      total) ;;
      "$main") echo "$n $shell $temp/shell.o" ;;
      *) echo "$n ${text%.txt}.cpp ${text%.txt}.o" ;;
    esac
  done)
"
  ends=$(mktemp -u "${TMPDIR:-/tmp}/zelv_build_XXXXXX") && mkfifo -m 600 "$ends" && exec 3<>"$ends" || ends=
  [ -z "$ends" ] || rm -f "$ends"
  running= jobs=0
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
    jobs=$((jobs - 1))
  }
  start() {
    [ "$jobs" -lt "$cores" ] || waitany
    if [ -n "$ends" ]; then
      {
        compile "$@" >"$2.log" 2>&1
        echo $? >&3
      } &
    else
      compile "$@" >"$2.log" 2>&1 &
      running="$running $!"
    fi
    jobs=$((jobs + 1))
  }
  while read -r bytes unit object; do
    [ -z "$unit" ] || start "$unit" "$object" "$bytes" "$@"
  done <<EOF
$(printf '%s' "$units" | sort -k1,1nr)
EOF
  while [ "$jobs" -gt 0 ]; do
    waitany
  done
  wait
  [ -z "$ends" ] || exec 3>&-
fi
# A log that holds nothing is left for the next build to write over.
logs=
for object in $objects; do
  [ -s "$object.log" ] && logs="$logs $object.log"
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
