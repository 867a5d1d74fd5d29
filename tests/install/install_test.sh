#!/usr/bin/env bash
# The installed tree works: `cmake --install` into a temporary prefix, the desktop files pass
# their validators, and the launcher, on an empty data folder under its own X server, installs
# the bank and opens the main window; a second start keeps a bank that holds ticks.
#   install_test.sh BUILD_DIR TICKS_PROGRAM
set -euo pipefail
build=$1
ticks=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
export HOME=$work/home XDG_DATA_HOME=$work/data
unset QUORVANE_BANK_PASSWORD
mkdir -p "$HOME"

fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/quorvane lib/quorvane/Orvex lib/quorvane/quorvane-bank lib/quorvane/quorvane.ini \
         share/quorvane/bank/orvex09.mdb share/applications/example.quorvane.Quorvane.desktop \
         share/icons/hicolor/256x256/apps/example.quorvane.Quorvane.png \
         share/metainfo/example.quorvane.Quorvane.metainfo.xml; do
    [ -e "$prefix/$f" ] || fail "not installed: $f"
done
ls "$prefix"/share/quorvane/bank/exhibits/exam1/*.png >/dev/null || fail "no exhibit pictures installed"
desktop-file-validate "$prefix/share/applications/example.quorvane.Quorvane.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/example.quorvane.Quorvane.metainfo.xml"

# Starts the launcher under a private X server, waits until the main window is mapped, then ends it.
start_once() {
    xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash -c '
        "$1/bin/quorvane" & pid=$!
        found=$(timeout 60 xdotool search --sync --onlyvisible --name "^Quorvane\$" | head -1) || true
        kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
        [ -n "$found" ]' _ "$prefix" || fail "the main window did not appear"
}

start_once
data=$XDG_DATA_HOME/quorvane
[ -f "$data/orvex09.mdb" ] || fail "the first start installed no bank"
[ -f "$data/exhibits/exam1/$(ls "$prefix/share/quorvane/bank/exhibits/exam1" | head -1)" ] || fail "no pictures in the data folder"

# The test program finds the password in the installed settings, as Orvex does.
cp "$ticks" "$prefix/lib/quorvane/"
"$prefix/lib/quorvane/$(basename "$ticks")" set "$data" || fail "could not tick"
start_once
[ "$("$prefix/lib/quorvane/$(basename "$ticks")" get "$data")" = 1 ] || fail "the second start lost the tick"
echo "install: 1 passed, 0 failed"
