#!/usr/bin/env bash
# Sets up, builds the module and runs the main job: the bundled crackly example through the
# effect in our command-line host, delay-compensated, into build/examples/declicked.wav.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build -DCMAKE_BUILD_TYPE=Release --target Sorvane vsthost crackly-example
build/tools/vsthost/sorvane-host process build/plugin/Sorvane.so \
    build/examples/crackly.wav build/examples/declicked.wav --compensate $([ -t 2 ] && echo --progress)
echo "declicked: build/examples/declicked.wav"
