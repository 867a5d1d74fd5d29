#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks and builds into build/. Run as root where packages
# are missing. Sourced by run.sh and test.sh, or run on its own (it then does what test.sh needs):
#   setup.sh run     the packages that building and running need; builds the program, the bank
#                    tool and the question bank (everything `cmake --install` ships), no tests
#   setup.sh test    adds the packages the tests need (X server, printing, Wine, packaging
#                    checks); builds everything, tests and benchmarks included
set -euo pipefail

QUORVANE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
QUORVANE_BUILD=${QUORVANE_BUILD:-$QUORVANE_ROOT/build}
setup_mode=${1:-test}
case "$setup_mode" in
    run|test) ;;
    *) echo "usage: setup.sh [run|test]" >&2; exit 2 ;;
esac

# Building and running: the compiler, Qt and its charts (the history window), the cipher, the
# question sources' YAML reader, the printing service's headers (the program asks it why a print
# failed), the screens' fonts, and PostgreSQL's client library (a training room's seats and
# quorvane-class reach the class server). The charts' CMake files need Qt's OpenGL ones, which
# Debian 12's qt6-charts-dev does not pull in.
run_packages=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-qpa-plugins libgl-dev libsqlcipher-dev libssl-dev libyaml-cpp-dev libcups2-dev
    fonts-liberation fonts-comic-neue libpq-dev
)
# The tests: an X server with a window manager and its tools, a private printing service with a
# PDF printer and a text reader for its pages, the Windows cross-compiler and Wine, the package
# builder and the desktop files' validators, and a private accessibility bus with a reader for it
# (the screen-reader test reads the program from outside, as a screen reader does), and the
# PostgreSQL server whose initdb and pg_ctl the training room's tests run in temporary folders of
# their own. ccache keeps the sanitizer build cheap.
test_packages=(
    ccache postgresql-15
    dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0
    xvfb xauth x11-utils imagemagick openbox xdotool libx11-dev
    cups cups-client cups-bsd printer-driver-cups-pdf cups-filters poppler-utils tesseract-ocr
    g++-mingw-w64-x86-64 wine64 wine
    desktop-file-utils appstream lintian dpkg-dev file
)
packages=("${run_packages[@]}")
[ "$setup_mode" = run ] || packages+=("${test_packages[@]}")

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

if [ "$setup_mode" = run ]; then
    # A new build folder gets no tests or benchmarks; one that test.sh set up keeps them, and
    # only what running and installing need is brought up to date.
    options=()
    [ -f "$QUORVANE_BUILD/CMakeCache.txt" ] || options=(-DQUORVANE_BUILD_TESTS=OFF -DQUORVANE_BUILD_BENCH=OFF)
    # A newer compiler's new warning must not keep a candidate from the program: no -Werror here.
    cmake -S "$QUORVANE_ROOT" -B "$QUORVANE_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "${options[@]}" \
        -DQUORVANE_WERROR=OFF
    cmake --build "$QUORVANE_BUILD" -j"$(nproc)" --target quorvane_installable
else
    cmake -S "$QUORVANE_ROOT" -B "$QUORVANE_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
        -DQUORVANE_BUILD_TESTS=ON -DQUORVANE_BUILD_BENCH=ON -DQUORVANE_WERROR=ON
    cmake --build "$QUORVANE_BUILD" -j"$(nproc)"
fi
