#!/usr/bin/env bash
# Sets up, builds and runs every test: the engine alone; everything under ASan and UBSan; the
# thread stress tests under TSan; a bounded fuzzing run; the optimised build; and last the README's
# main job, whose repair must gain at least 6 dB of SNR.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# Tests carry their own timeouts; this one catches any that was given none.
timeout=(--timeout 300)
# Out-of-memory paths are tested: let the sanitizer allocators fail the way new(nothrow) does.
export ASAN_OPTIONS=${ASAN_OPTIONS:-allocator_may_return_null=1}

# The engine on its own, with nothing of the plug-in interface, the reader or a GUI configured.
scripts/build.sh build-engine -DCMAKE_BUILD_TYPE=Release -DSORVANE_ENGINE_ONLY=ON -DSORVANE_BENCH=OFF
ctest --test-dir build-engine --output-on-failure -j "$(nproc)" "${timeout[@]}"

# float-cast-overflow is not part of "undefined" in GCC: out-of-range float-to-int conversions
# (a sample rate of 1e10 as an int) must be seen too.
scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DSORVANE_SANITIZE=address,undefined,float-cast-overflow \
    -DSORVANE_BENCH=OFF
ctest --test-dir build-asan --output-on-failure -j "$(nproc)" "${timeout[@]}"

scripts/build.sh build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVANE_SANITIZE=thread \
    -DSORVANE_BENCH=OFF --target plugin_stress_tests effect_module_stress_tests editor_binding_tests \
    gui_x11_tests
# Selected by label: a label that matches nothing is an error, not a pass.
ctest --test-dir build-tsan --output-on-failure -L stress --no-tests=error "${timeout[@]}"

FUZZ_SECONDS=${FUZZ_SECONDS:-60} scripts/fuzz.sh

scripts/build.sh build -DCMAKE_BUILD_TYPE=Release
ctest --test-dir build --output-on-failure -j "$(nproc)" "${timeout[@]}"

# The main job as the README gives it, and the figure it prints: "SNR: B dB before, A dB after".
# The repair must bring the example at least 6 dB closer to its clean original.
run_output=$(scripts/run.sh)
echo "$run_output"
number='-\?[0-9][0-9.]*'
figure=$(sed -n "s/^SNR: \($number\) dB before, \($number\) dB after\$/\1 \2/p" <<<"$run_output")
read -r before after <<<"${figure:-none none}"
if [ -z "$figure" ] || ! awk -v b="$before" -v a="$after" 'BEGIN { exit !(a - b >= 6) }'; then
    echo "test: the main job gains less than 6 dB of SNR (before: $before, after: $after)" >&2
    exit 1
fi

# The Windows x64 module, cross-built with mingw-w64 and tested under Wine against the Linux one.
scripts/windows/test.sh
