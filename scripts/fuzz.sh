#!/usr/bin/env bash
# Builds every libFuzzer target (tests/fuzz/fuzz_*.cpp) with clang, ASan and
# UBSan, and runs each one for a bounded number of inputs. Fails on the first
# crash or sanitizer report.
#   ZEMRIKU_FUZZ_RUNS   inputs per target (default 10000)
#   ZEMRIKU_FUZZ_SECONDS  time cap per target (default 20)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
build_dir=${ZEMRIKU_FUZZ_BUILD_DIR:-build/fuzz}
runs=${ZEMRIKU_FUZZ_RUNS:-10000}
seconds=${ZEMRIKU_FUZZ_SECONDS:-20}
jobs=${ZEMRIKU_JOBS:-$(nproc)}

# The libraries get coverage and sanitizer instrumentation; the fuzz targets
# add libFuzzer's main themselves.
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZEMRIKU_FUZZ=ON -DZEMRIKU_TESTS=ON -DZEMRIKU_SANITIZE=OFF \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$build_dir" -j"$jobs" --target zemriku_fuzz

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:halt_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
shopt -s nullglob
targets=("$build_dir"/fuzz/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets" >&2
  exit 1
fi
for target in "${targets[@]}"; do
  name=$(basename "$target")
  # Seeds from the source tree are copied, so new inputs land in the build.
  corpus="$build_dir/corpus/$name"
  mkdir -p "$corpus"
  [ -d "tests/fuzz/corpus/$name" ] && cp -n "tests/fuzz/corpus/$name"/* "$corpus"/ 2>/dev/null || true
  echo "=== $name: $runs inputs"
  "$target" -runs="$runs" -max_total_time="$seconds" -artifact_prefix="$build_dir/$name-" \
    "$corpus" 2>"$build_dir/$name.log" || { tail -60 "$build_dir/$name.log" >&2; echo "$name FAILED" >&2; exit 1; }
  tail -1 "$build_dir/$name.log"
done
echo "fuzzing: ${#targets[@]} targets, no crash"
