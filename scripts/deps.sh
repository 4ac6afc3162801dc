#!/usr/bin/env bash
# Installs the Debian packages a command needs, only those that are missing.
# Usage: scripts/deps.sh run|test
set -euo pipefail

run_packages=(g++ cmake make pkg-config libsdl2-dev libsdl2-mixer-dev libx11-dev libtinyxml-dev zlib1g-dev
  libpng-dev libjpeg-dev libfreetype-dev fonts-dejavu-core fonts-dejavu-extra xdg-utils espeak-ng)
test_packages=("${run_packages[@]}" googletest libgtest-dev libgmock-dev libbenchmark-dev clang
  libclang-rt-14-dev xvfb xauth xdotool imagemagick x11-utils openbox)

case "${1:-run}" in
  run) wanted=("${run_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
