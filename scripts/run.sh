#!/usr/bin/env bash
# Sets up, builds and runs the main job: the transform benchmark against FFTW.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build -DCMAKE_BUILD_TYPE=Release
build/bench/fft_bench
