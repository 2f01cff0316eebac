#!/usr/bin/env bash
# Installs the cross toolchain and Wine, and builds expat, libpng and FreeType for
# x86_64-w64-mingw32 from Debian's source packages into a prefix outside the source tree. Each
# step runs only when its result is missing; zlib comes from libz-mingw-w64-dev.
# Prints nothing but progress; the prefix is ${SORVANE_WIN_PREFIX:-~/.cache/sorvane-win/prefix}.
set -euo pipefail

host=x86_64-w64-mingw32
cache=${SORVANE_WIN_CACHE:-$HOME/.cache/sorvane-win}
prefix=${SORVANE_WIN_PREFIX:-$cache/prefix}

source "$(dirname "$0")/../as-root.sh"

packages=(g++-mingw-w64-x86-64 mingw-w64-tools libz-mingw-w64-dev wine wine64 dpkg-dev xvfb xauth)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# apt-get source needs a deb-src entry; ours goes in a file of its own, and only when there is none.
has_deb_src() {
    grep -rqsE '^[[:space:]]*deb-src[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/ ||
        grep -rqsiE '^Types:.*deb-src' /etc/apt/sources.list.d/
}
updated=no
if ! has_deb_src; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "windows/deps: no deb-src entry for apt-get source; run once as root" >&2
        exit 1
    fi
    # shellcheck source=/dev/null
    . /etc/os-release
    echo "windows/deps: adding a deb-src entry for $VERSION_CODENAME"
    cat >/etc/apt/sources.list.d/sorvane-deb-src.sources <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $VERSION_CODENAME $VERSION_CODENAME-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
    as_root apt-get update -qq
    updated=yes
fi

if [ ${#missing[@]} -gt 0 ]; then
    echo "windows/deps: installing ${missing[*]}"
    [ "$updated" = yes ] || as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
fi

toolchain=$(cd "$(dirname "$0")/../.." && pwd)/cmake/mingw-w64-x86_64.cmake

# build_source PACKAGE LIBRARY SOURCE-SUBDIR CMAKE-ARGS...: the Debian source package, configured
# with our toolchain, static only, installed into the prefix unless LIBRARY is there already.
build_source() {
    local package=$1 library=$2 subdir=$3
    shift 3
    if [ -f "$prefix/lib/$library" ]; then
        return
    fi
    echo "windows/deps: building $package for $host"
    local work=$cache/src/$package
    rm -rf "$work"
    mkdir -p "$work"
    (
        cd "$work"
        # As root, apt would fetch as its own user, which cannot write here.
        apt-get source -qq --download-only -o APT::Sandbox::User="$(id -un)" "$package" >/dev/null
        dpkg-source -q --no-check -x ./*.dsc src >/dev/null
        cmake -S "src/$subdir" -B build -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
            -DSORVANE_WIN_PREFIX="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" \
            -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF "$@" >build.log 2>&1 &&
            { ! declare -F "configured_$package" >/dev/null || "configured_$package" build; } &&
            cmake --build build >>build.log 2>&1 &&
            cmake --install build >>build.log 2>&1
    ) || { echo "windows/deps: building $package failed; see $work/build.log" >&2; exit 1; }
    rm -rf "$work"
}

# Debian's security fixes test "#if XML_DTD == 1", which the autotools header gives; CMake's
# defines it empty.
configured_expat() {
    sed -i 's/^#define XML_DTD$/#define XML_DTD 1/; s/^#define XML_GE$/#define XML_GE 1/' \
        "$1/expat_config.h"
}

# A prefix built by an older recipe is built again: raise this when the builds below change.
recipe=2
if [ "$(cat "$prefix/.sorvane-recipe" 2>/dev/null)" != "$recipe" ]; then
    rm -rf "$prefix"
fi
mkdir -p "$prefix"
build_source expat libexpat.a expat -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF \
    -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF
build_source libpng1.6 libpng16.a . -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_BUILD_ZLIB=OFF -DZLIB_USE_STATIC_LIBS=ON
# FreeType takes the toolchain's zlib: its own copy would clash with it in the link.
build_source freetype libfreetype.a . -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
echo "$recipe" >"$prefix/.sorvane-recipe"
echo "windows/deps: ready in $prefix"
