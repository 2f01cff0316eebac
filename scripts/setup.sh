#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config libgtest-dev libbenchmark-dev libfftw3-dev libsndfile1-dev libexpat1-dev
          libpng-dev zlib1g-dev libfreetype-dev fonts-dejavu-core libx11-dev libxext-dev xvfb xauth
          clang libclang-rt-dev locales)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

source "$(dirname "$0")/as-root.sh"

if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi

# A locale with a decimal comma, for the tests that text input and the description reader ignore
# the process locale.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
    echo "setup: generating the de_DE.UTF-8 locale"
    entry='de_DE.UTF-8 UTF-8'
    if [ -f /etc/locale.gen ]; then
        as_root sed -i "s/^# *$entry\$/$entry/" /etc/locale.gen
    fi
    if ! grep -qx "$entry" /etc/locale.gen 2>/dev/null; then
        echo "$entry" | as_root tee -a /etc/locale.gen >/dev/null
    fi
    as_root locale-gen >/dev/null
fi
