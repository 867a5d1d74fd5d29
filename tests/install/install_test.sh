#!/usr/bin/env bash
# The installed tree works: `cmake --install` into a temporary prefix, the desktop files pass
# their validators, and the launcher, on an empty data folder under its own X server, installs
# the bank and opens the main window, which carries the program's icon and the window class the
# desktop entry names; a second start keeps a bank that holds ticks.
#   install_test.sh BUILD_DIR TICKS_PROGRAM APP_ID VERSION
set -euo pipefail
build=$1
ticks=$2
app_id=$3
version=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
export HOME=$work/home XDG_DATA_HOME=$work/data
unset QUORVANE_BANK_PASSWORD
mkdir -p "$HOME"

fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/quorvane lib/quorvane/Orvex lib/quorvane/quorvane-bank lib/quorvane/quorvane-class \
         lib/quorvane/quorvane.ini share/man/man1/quorvane-class.1.gz \
         share/quorvane/bank/orvex09.mdb; do
    [ -e "$prefix/$f" ] || fail "not installed: $f"
done
ls "$prefix"/share/quorvane/bank/exhibits/exam1/*.png >/dev/null || fail "no exhibit pictures installed"
source "$(dirname "${BASH_SOURCE[0]}")/desktop_files.sh"
check_desktop_files "$prefix/share" "$app_id" "$version"

# Starts the launcher under a private X server, waits until the main window is mapped, keeps its
# window class and icons in $work/window, then ends it.
start_once() {
    xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash -c '
        "$1/bin/quorvane" & pid=$!
        found=$(timeout 60 xdotool search --sync --onlyvisible --name "^Quorvane\$" | head -1) || true
        [ -z "$found" ] || xprop -len 1000000 -id "$found" WM_CLASS _NET_WM_ICON | grep -E "^WM_CLASS|Icon \(" >"$2"
        kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
        [ -n "$found" ]' _ "$prefix" "$work/window" || fail "the main window did not appear"
}

start_once
# The window class is the one the desktop entry names, so a task bar puts the windows under it.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$prefix/share/applications/$app_id.desktop")
grep -qx "WM_CLASS(STRING) = \".*\", \"$wm_class\"" "$work/window" \
    || fail "the window class is not $wm_class: $(grep WM_CLASS "$work/window")"
# The window carries the installed icon's picture, not a window manager's stand-in.
[ "$(grep -o 'Icon ([0-9]* x [0-9]*)' "$work/window")" = 'Icon (48 x 48)' ] \
    || fail "the window does not carry the program's icon"
data=$XDG_DATA_HOME/quorvane
[ -f "$data/orvex09.mdb" ] || fail "the first start installed no bank"
[ -f "$data/exhibits/exam1/$(ls "$prefix/share/quorvane/bank/exhibits/exam1" | head -1)" ] || fail "no pictures in the data folder"

# The test program finds the password in the installed settings, as Orvex does.
cp "$ticks" "$prefix/lib/quorvane/"
"$prefix/lib/quorvane/$(basename "$ticks")" set "$data" || fail "could not tick"
start_once
[ "$("$prefix/lib/quorvane/$(basename "$ticks")" get "$data")" = 1 ] || fail "the second start lost the tick"

# File > History opens the history window, whose code the installed program loads from its module.
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash -c '
    "$1/bin/quorvane" & pid=$!
    history=
    if main=$(timeout 60 xdotool search --sync --onlyvisible --name "^Quorvane\$" | head -1) && [ -n "$main" ]; then
        xdotool windowfocus --sync "$main" key alt+f h
        history=$(timeout 60 xdotool search --sync --onlyvisible --name "^History" | head -1) || true
    fi
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
    [ -n "$history" ]' _ "$prefix" || fail "File > History opened no history window"
echo "install: 1 passed, 0 failed"
