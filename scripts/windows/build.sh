#!/usr/bin/env bash
# Builds the Windows x64 module with mingw-w64: build-win/Sorvane.dll, the command-line host
# build-win/tools/vsthost/sorvane-host.exe and the Windows tests. A native tree, build-win/native,
# runs the build-time generators the cross build cannot run itself; test.sh also takes the Linux
# module from it. Extra arguments go to the Windows configuration.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/windows/deps.sh

dir=build-win
native=$dir/native
prefix=${SORVANE_WIN_PREFIX:-$HOME/.cache/sorvane-win/prefix}

scripts/build.sh "$native" -DCMAKE_BUILD_TYPE=Release -DSORVANE_TESTS=OFF -DSORVANE_BENCH=OFF \
    --target sorvane-encipher sorvane-embed-blob sorvane-bitmaps

# The module lands in the tree's top, where hosts are pointed at it.
scripts/build.sh "$dir" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DSORVANE_BENCH=OFF -DSORVANE_WIN_PREFIX="$prefix" \
    -DSORVANE_HOST_TOOLS_DIR="$PWD/$native" -DCMAKE_LIBRARY_OUTPUT_DIRECTORY="$PWD/$dir" \
    -DSORVANE_GUI_FONT=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$@"
