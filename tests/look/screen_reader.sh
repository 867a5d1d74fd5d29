#!/usr/bin/env bash
# Starts the program with accessibility on, under a private X server and a private D-Bus session
# with its own accessibility bus and registry, and reads its exam screen from outside through that
# bus (read_exam_screen.py). Everything it starts, it stops; it writes only into a temporary folder.
#   screen_reader.sh ORVEX BANK_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/missing_service.sh"
orvex=$1
bank=$2
for tool in Xvfb dbus-run-session /usr/libexec/at-spi-bus-launcher /usr/bin/python3; do
    if ! command -v "$tool" >/dev/null; then missing_service "$tool is not installed"; exit 77; fi
done
if ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
    missing_service "python3-pyatspi is not installed"; exit 77
fi

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/data
export XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
cp -r "$bank" "$work/bank"

# A display of its own: Xvfb picks a free number and says which.
exec 3> "$work/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 2>"$work/xvfb.log" & pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
unset QUORVANE_BANK_PASSWORD # the bank's own password, from the settings beside the program

dbus-run-session -- bash -c '
    set -uo pipefail
    /usr/libexec/at-spi-bus-launcher --launch-immediately & launcher=$!
    # The accessibility bus is up once the launcher answers for it.
    for _ in $(seq 100); do
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
            >/dev/null 2>&1 && break
        sleep 0.1
    done
    status=1
    if dbus-send --session --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
            string:org.a11y.Status string:IsEnabled variant:boolean:true; then
        cd "$1"
        QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$2" & program=$!
        /usr/bin/python3 "$3" "$program"
        status=$?
        # The reader has its verdict; the program and the bus go before the session does.
        kill "$program" 2>/dev/null
        wait "$program" 2>/dev/null
    else
        echo "FAIL: the accessibility bus could not be switched on"
    fi
    kill "$launcher" 2>/dev/null
    wait "$launcher" 2>/dev/null
    exit "$status"
' _ "$work/bank" "$orvex" "$here/read_exam_screen.py"
