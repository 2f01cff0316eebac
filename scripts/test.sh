#!/usr/bin/env bash
# Sets up, builds and runs every test: the engine alone; everything under ASan and UBSan; the
# thread stress tests under TSan; a bounded fuzzing run; and last the optimised build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# Out-of-memory paths are tested: let the sanitizer allocators fail the way new(nothrow) does.
export ASAN_OPTIONS=${ASAN_OPTIONS:-allocator_may_return_null=1}

# The engine on its own, with nothing of the plug-in interface, the reader or a GUI configured.
scripts/build.sh build-engine -DCMAKE_BUILD_TYPE=Release -DSORVANE_ENGINE_ONLY=ON -DSORVANE_BENCH=OFF
ctest --test-dir build-engine --output-on-failure -j "$(nproc)"

scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DSORVANE_SANITIZE=address,undefined \
    -DSORVANE_BENCH=OFF
ctest --test-dir build-asan --output-on-failure -j "$(nproc)"

scripts/build.sh build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVANE_SANITIZE=thread \
    -DSORVANE_BENCH=OFF --target plugin_stress_tests effect_module_tests
ctest --test-dir build-tsan --output-on-failure -L stress

FUZZ_SECONDS=${FUZZ_SECONDS:-60} scripts/fuzz.sh

scripts/build.sh build -DCMAKE_BUILD_TYPE=Release
ctest --test-dir build --output-on-failure -j "$(nproc)"
