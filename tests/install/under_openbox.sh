#!/usr/bin/env bash
# Runs a program on a private X server under openbox, with openbox's own default settings (none of
# the user's), and ends both with it. Skips (77) where there is no X server or openbox to run.
#   under_openbox.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
for tool in xvfb-run openbox xprop; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash -c '
    openbox --sm-disable & wm=$!
    trap "kill $wm 2>/dev/null; wait $wm 2>/dev/null" EXIT
    # Openbox is ready once it names itself on the root window.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.1
    done
    QT_QPA_PLATFORM=xcb "$@"' _ "$@"
