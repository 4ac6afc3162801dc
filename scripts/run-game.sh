#!/usr/bin/env bash
# Builds the game with its sample content and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh run
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DZEMRIKU_TESTS=OFF >/dev/null
cmake --build build/release -j"$(nproc)"
# The game reads Config.xml and its packs from the current folder.
cd build/release/run
exec ./zemriku "$@"
