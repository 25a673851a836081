#!/bin/bash
# The golden check: shows that a change leaves the compiler's output as it was.
# Every program under tests/programs/ and a fixed set of fuzz programs
# (tools/golden_corpus.py) is checked by zelv_golden (tools/golden_dump.cpp) of
# this tree's build and of a base commit, normally and with the debug trace; the
# compiler's answers, the laid-out lines, the compile errors and the generated
# files must be the same. No stored results: the base's zelv_golden is built in
# a worktree of its own under the cache folder and kept there by commit.
#
#   tools/golden_check.sh [BASE]
#
# BASE is a commit (default: HEAD when the tree has changes not committed, else
# HEAD^). The tree's side is its build folder (ZELV_BUILD, default build/), which
# the check brings up to date. The cache is GOLDEN_CACHE (default
# /tmp/FOLDER-golden for a worktree named FOLDER). Exit 0 when nothing differs, 1
# when something does (the first differences are shown), 2 when a side cannot
# be built. GOLDEN_KEEP=1 keeps the folder of the checks (SIDE/CASE/: the log,
# internal/temp/, the status) for a look.
set -u
root=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel) || exit 2
cd "$root"
build=$(realpath -m "${ZELV_BUILD:-build}")
cache=$(realpath -m "${GOLDEN_CACHE:-/tmp/$(basename "$root")-golden}")
jobs=${GOLDEN_JOBS:-8}
export CCACHE_CONFIGPATH=${CCACHE_CONFIGPATH:-/work/ccache/ccache.conf} CCACHE_DIR=${CCACHE_DIR:-/work/ccache}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unset ZELV_SCRIPT ZELV_SCREEN

if [ $# -ge 1 ]; then base=$1
elif git diff --quiet HEAD --; then base=HEAD^
else base=HEAD; fi
hash=$(git rev-parse --verify -q "$base^{commit}") || { echo "golden: no commit $base"; exit 2; }
echo "golden: this tree against $(git log -1 --format='%h %s' "$hash" | cut -c1-90)"
mkdir -p "$cache/bin"

# This tree's side.
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" >/dev/null || exit 2
if ! grep -q zelv_golden "$build/Makefile" 2>/dev/null && ! grep -q zelv_golden "$build/build.ninja" 2>/dev/null; then
  cmake "$build" >/dev/null || exit 2
fi
cmake --build "$build" -j"$jobs" --target zelv_golden >"$cache/build-tree.log" 2>&1 ||
  { tail -n 30 "$cache/build-tree.log"; echo "golden: this tree's zelv_golden does not build"; exit 2; }
tree_bin=$build/zelv_golden

# The base's side, built once per commit. Its sources sit at the same depth
# below the cache as a worktree's below its parent, so that ccache (base_dir
# set to the cache) finds what the worktrees' builds left.
# Both sides run this tree's driver, so that they check the same things, where
# it builds against the base; a base that lacks what it calls runs its own (a
# base older than the check has none: it cannot be compared). The driver's own
# text is then part of the key; a failed try is remembered.
driverkey=$(cat tools/golden_dump.cpp cmake/ZelvGolden.cmake | sha1sum | cut -c1-12)
buildbase() {  # KEY OWN: builds $cache/bin/KEY/zelv_golden, with the base's driver when OWN is 1
  local key=$1 own=$2
  local bin=$cache/bin/$key/zelv_golden
  [ -x "$bin" ] && return 0
  [ -f "$cache/bin/$key.fails" ] && return 1
  (
    flock 9
    [ -x "$bin" ] && exit 0
    [ -f "$cache/bin/$key.fails" ] && exit 1
    src=$cache/base
    if [ ! -d "$src/.git" ] && [ ! -f "$src/.git" ]; then
      git worktree add --detach -f "$src" "$hash" >/dev/null 2>&1 || exit 2
    fi
    for f in tools/golden_dump.cpp cmake/ZelvGolden.cmake; do
      git -C "$src" ls-files --error-unmatch "$f" >/dev/null 2>&1 || rm -f "$src/$f"
    done
    git -C "$src" checkout -q --detach -f "$hash" || exit 2
    if [ "$own" = 0 ]; then
      [ -f "$src/cmake/ZelvGolden.cmake" ] || echo "include(cmake/ZelvGolden.cmake)" >>"$src/CMakeLists.txt"
      cp tools/golden_dump.cpp "$src/tools/"
      cp cmake/ZelvGolden.cmake "$src/cmake/"
    fi
    type=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt")
    export CCACHE_BASEDIR=$cache
    { cmake -S "$src" -B "$src/build" -DCMAKE_BUILD_TYPE="${type:-RelWithDebInfo}" -DZELV_TESTS=OFF \
        -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache &&
      cmake --build "$src/build" -j"$jobs" --target zelv_golden; } >"$cache/build-base.log" 2>&1
    built=$?
    # The driver put in is taken out again, so that the next checkout is clean.
    git -C "$src" checkout -q -- .
    if [ $built != 0 ]; then
      grep -q 'golden_dump.cpp' "$cache/build-base.log" && [ "$own" = 0 ] && touch "$cache/bin/$key.fails"
      exit 1
    fi
    mkdir -p "$(dirname "$bin")"
    cp "$src/build/zelv_golden" "$bin.new" && mv "$bin.new" "$bin"
  ) 9>"$cache/lock"
}
base_bin=
if buildbase "$hash-$driverkey" 0; then
  base_bin=$cache/bin/$hash-$driverkey/zelv_golden
elif [ -f "$cache/bin/$hash-$driverkey.fails" ] && git cat-file -e "$hash:tools/golden_dump.cpp" 2>/dev/null &&
  buildbase "$hash" 1; then
  echo "golden: this tree's driver does not build against the base, which runs its own"
  base_bin=$cache/bin/$hash/zelv_golden
fi
if [ -z "$base_bin" ]; then
  tail -n 30 "$cache/build-base.log" 2>/dev/null
  echo "golden: the zelv_golden of $base does not build"
  exit 2
fi

# The programs: this tree's test programs and the fuzz set, the same for both.
run=$(mktemp -d "$cache/run.XXXXXX")
[ "${GOLDEN_KEEP:-0}" = 1 ] && echo "golden: the checks stay in $run" || trap 'rm -rf "$run"' EXIT
python3 tools/golden_corpus.py "$root" "$run/corpus" || exit 2
{
  find "$root/tests/programs" -name '*.bas' | sort
  find "$run/corpus" -name '*.bas' | sort
} >"$run/programs"

# Each side checks every program twice (plain, and "+debug" with the trace) in
# SIDE/CASE/, CASE being the program's path with "/" as "_", in as many lists as
# jobs; each list's folder holds the internal/temp/ of its start-up.
for side in base tree; do
  awk -v side="$run/$side" -v programs="$root/tests/programs/" -v corpus="$run/corpus/" '{
    name = $0
    if (index(name, programs) == 1) name = substr(name, length(programs) + 1)
    else if (index(name, corpus) == 1) name = substr(name, length(corpus) + 1)
    gsub("/", "_", name)
    printf "%s\t%s/%s\t0\n%s\t%s/%s+debug\t1\n", $0, side, name, $0, side, name
  }' "$run/programs" >"$run/$side.list"
  cut -f2 "$run/$side.list" | sed 's|$|/internal/temp|' | xargs mkdir -p
  for ((j = 0; j < jobs; j++)); do
    mkdir -p "$run/lists/$side$j/internal/temp"
    awk -v j=$j -v n="$jobs" 'NR % n == j' "$run/$side.list" >"$run/lists/$side$j/list"
  done
done
for ((j = 0; j < jobs; j++)); do
  GOLDEN_LIST=$run/lists/base$j/list "$base_bin" &
  GOLDEN_LIST=$run/lists/tree$j/list "$tree_bin" &
done
wait
count=$(wc -l <"$run/programs")
if diff -r -q "$run/base" "$run/tree" >"$run/differences"; then
  echo "golden: no change in $count programs (each also with the debug trace)"
  exit 0
fi
echo "golden: $(wc -l <"$run/differences") files differ:"
head -n 20 "$run/differences" | sed "s|$run/||g"
diff -r -u "$run/base" "$run/tree" | sed "s|$run/||g" | head -n 80
exit 1
