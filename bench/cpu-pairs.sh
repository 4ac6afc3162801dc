#!/usr/bin/env bash
# Whole-process figures of two builds (or of one build under two settings),
# paired in alternating order, round after round (the machine may be shared:
# take several rounds). Usage (with a display, e.g. under xvfb-run):
#   bench/cpu-pairs.sh A B ROUNDS MODE...
# A and B are build folders configured with -DZEMRIKU_BENCH=ON, each maybe
# followed by settings for its runs: build/bench,SDL_RENDER_DRIVER=opengl.
# MODE is a child mode of ProcessCpuBench (menu, paused, busy,
# start-frames). SDL's variables and ZEMRIKU_BENCH_FULLSCREEN set outside
# pass on. Prints each run, then per side and mode the median of every
# figure with its lowest and highest.
set -euo pipefail
[ $# -ge 4 ] || { echo "usage: $0 A B ROUNDS MODE..." >&2; exit 2; }
a=$1; b=$2; rounds=$3; shift 3
results=$(mktemp)
trap 'rm -f "$results"' EXIT
run() {  # side mode
  local build settings scratch line
  IFS=, read -r build settings <<<"$1"
  build=$(realpath "$build")
  scratch=$(mktemp -d)
  # shellcheck disable=SC2086  # the settings are words on purpose
  line=$(cd "$build/run" && env ${settings//,/ } XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch" \
    HOME="$scratch" "$build/bench/ProcessCpuBench" --child "$2" 3>&1 2>/dev/null || true)
  rm -rf "$scratch"
  echo "$1 $2 $line" | tee -a "$results"
}
for ((r = 0; r < rounds; r++)); do
  for mode in "$@"; do
    if ((r % 2 == 0)); then run "$a" "$mode"; run "$b" "$mode"; else run "$b" "$mode"; run "$a" "$mode"; fi
  done
done
echo "--- medians [lowest, highest] over $rounds rounds"
python3 - "$results" <<'PY'
import sys, statistics, collections
runs = collections.defaultdict(lambda: collections.defaultdict(list))
text = {}
for line in open(sys.argv[1]):
    w = line.split()
    if len(w) < 2: continue
    key = (w[0], w[1])
    runs[key]
    for k, v in zip(w[2::2], w[3::2]):
        try: value = float(v)
        except ValueError: text[key, k] = v
        else: runs[key][k].append(value)
for (side, mode), figures in runs.items():
    parts = [f"{k} {statistics.median(v):.4g} [{min(v):.4g}, {max(v):.4g}]" for k, v in figures.items()]
    extra = [f"{k} {v}" for (key, k), v in text.items() if key == (side, mode)]
    print(side, mode, "; ".join(parts + extra) if parts else "no figures (the run failed)")
PY
