#!/usr/bin/env bash
# Builds everything and runs every test. Extra arguments go to cmake
# (the CI uses them for a sanitizer build in its own folder).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
build_dir=${ZEMRIKU_BUILD_DIR:-build/test}
# Sanitizer builds: ignore leaks inside the system libraries SDL loads.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
jobs=${ZEMRIKU_JOBS:-$(nproc)}
cmake --build "$build_dir" -j"$jobs"
# Some tests open a real window: give them a virtual display.
cd "$build_dir"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j"$jobs"
