#!/usr/bin/env bash
# Runs every benchmark and prints its figures with the ratio to its floor.
#   bench/run.sh [BUILD_DIR]        (default: build)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin=$(cd "${1:-$root/build}" && pwd)/bin
export QT_QPA_PLATFORM=offscreen

echo "== record view: open and walk by table size"
"$bin/bench_recordview"
echo
echo "== screens"
"$bin/bench_screens"
echo
echo "== memory"
"$bin/bench_memory"
echo
echo "== clocks"
"$bin/bench_clocks" "${CLOCK_SECONDS:-60}"
echo
echo "== start-up, under a private X server"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$bin/bench_startup" 15 "$bin/Orvex" "$bin/bench_floor_window"
