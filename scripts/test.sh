#!/usr/bin/env bash
# Sets up, builds and runs every test: an optimised build, then one under ASan and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

# The engine must build on its own, with nothing of the plug-in or the GUI linked.
scripts/build.sh build -DCMAKE_BUILD_TYPE=Release
cmake --build build --target engine
ctest --test-dir build --output-on-failure -j "$(nproc)"

scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DSORVANE_SANITIZE=address,undefined -DSORVANE_BENCH=OFF
ctest --test-dir build-asan --output-on-failure -j "$(nproc)"
