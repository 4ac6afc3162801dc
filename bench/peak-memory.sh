#!/bin/sh
# Peak resident memory of a whole headless run with the sample content:
# start, logo, title and loading, the level map, then a level played for
# half a minute of game time. Build the benchmarks first:
#   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DZEMRIKU_BENCH=ON
#   cmake --build build/bench -j8
# Usage: bench/peak-memory.sh [build folder]
set -eu
build=$(cd "${1:-build/bench}" && pwd)
bench="$build/bench/StartupBench"
run="$build/run"
[ -x "$bench" ] || { echo "no $bench: build the benchmarks first" >&2; exit 1; }
[ -f "$run/Zemriku.pak" ] || { echo "no sample content in $run" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$run"
env -i PATH=/usr/bin:/bin HOME="$scratch" XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch" \
  SDL_AUDIODRIVER=dummy /usr/bin/time -v "$bench" --whole-run 2>"$scratch/time.txt"
sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): /max_rss_kb (time -v) /p;
        s/^[[:space:]]*Elapsed (wall clock) time.*: /wall /p' "$scratch/time.txt"
