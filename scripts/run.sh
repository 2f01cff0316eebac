#!/usr/bin/env bash
# Sets up, builds the module and runs the main job: the bundled crackly example through the
# effect in our command-line host, delay-compensated, into build-run/examples/declicked.wav, and
# how close that comes to the clean original, against the crackly input.
# Its own tree with tests and benchmarks off: it needs only what the module and the tools need,
# and no configuration left in another tree can break it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
dir=build-run
scripts/build.sh "$dir" -DCMAKE_BUILD_TYPE=Release -DSORVANE_TESTS=OFF -DSORVANE_BENCH=OFF \
    --target Sorvane vsthost crackly-example sorvane-snr
"$dir"/tools/vsthost/sorvane-host process "$dir"/plugin/Sorvane.so \
    "$dir"/examples/crackly.wav "$dir"/examples/declicked.wav --compensate \
    $([ -t 2 ] && echo --progress)
"$dir"/tools/snr/sorvane-snr "$dir"/examples/clean.wav "$dir"/examples/crackly.wav \
    "$dir"/examples/declicked.wav
echo "declicked: $dir/examples/declicked.wav"
