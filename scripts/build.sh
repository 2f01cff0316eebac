#!/usr/bin/env bash
# Configures and builds one tree: build.sh DIR [cmake arguments...] [--target TARGET...]
set -euo pipefail
dir=$1; shift
configure=()
while [ $# -gt 0 ] && [ "$1" != "--target" ]; do configure+=("$1"); shift; done
cmake -S "$(dirname "$0")/.." -B "$dir" -G Ninja -DSORVANE_WERROR=ON "${configure[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)" "$@"
