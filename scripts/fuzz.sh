#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan and UBSan) and runs each for a bounded
# time. Fails on a crash, a sanitizer report, a timeout of one input (a hang) or running out of
# memory. FUZZ_SECONDS sets the time per target (60), FUZZ_BUILD_DIR the tree (build-fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
dir=${FUZZ_BUILD_DIR:-build-fuzz}

CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSORVANE_WERROR=ON -DSORVANE_FUZZ=ON -DSORVANE_SANITIZE=address,undefined \
    -DSORVANE_TESTS=OFF -DSORVANE_BENCH=OFF -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link \
    -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$dir" --target fuzz-targets

status=0
for exe in "$dir"/fuzz/fuzz_*; do
    [ -x "$exe" ] || continue
    name=${exe##*/fuzz_}
    corpus="$dir/fuzz/corpus/$name"
    mkdir -p "$corpus"
    seeds=()
    [ -d "fuzz/seeds/$name" ] && seeds+=("fuzz/seeds/$name")
    # The product's own description is the richest seed.
    [ "$name" = description ] && cp resources/ui.xml "$corpus/"
    dict=()
    [ -f "fuzz/$name.dict" ] && dict=(-dict="fuzz/$name.dict")
    echo "fuzz: $name for ${seconds}s"
    # stdout closed: the reader's warnings would drown the report.
    if ! "$exe" -max_total_time="$seconds" -timeout=10 -close_fd_mask=1 -print_final_stats=1 -max_len=8192 \
        -artifact_prefix="$dir/fuzz/$name-" "${dict[@]}" "$corpus" "${seeds[@]}"; then
        echo "fuzz: $name FAILED (see $dir/fuzz/$name-*)" >&2
        status=1
    fi
done
exit $status
