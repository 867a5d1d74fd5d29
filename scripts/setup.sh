#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks and builds everything, the question bank included.
# Sourced by run.sh and test.sh; run as root where packages are missing.
set -euo pipefail

QUORVANE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
QUORVANE_BUILD=${QUORVANE_BUILD:-$QUORVANE_ROOT/build}

packages=(
    cmake g++ make pkg-config
    qt6-base-dev libgl-dev libsqlcipher-dev libssl-dev libyaml-cpp-dev
    fonts-liberation fonts-comic-neue
    xvfb xauth imagemagick openbox xdotool libx11-dev
    ccache
    cups cups-client cups-bsd printer-driver-cups-pdf cups-filters poppler-utils libcups2-dev tesseract-ocr
    g++-mingw-w64-x86-64 wine64 wine
    desktop-file-utils appstream lintian dpkg-dev file
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        echo "These packages are missing and installing them needs root: ${missing[*]}" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# ccache makes rebuilds of the same sources (another checkout, the sanitizer build) cheap.
launcher=()
if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$QUORVANE_ROOT}
    # Debug info names the first checkout that compiled a file; sharing the cache is worth it.
    export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$QUORVANE_ROOT" -B "$QUORVANE_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
cmake --build "$QUORVANE_BUILD" -j"$(nproc)"
