#!/usr/bin/env bash
# Cross-compiles the Windows system-information lookup with its probe, then runs a table of
# registry cases under Wine in a private prefix inside a temporary folder.
#   wine_sysinfo.sh SOURCE_ROOT
# Exit 77 (skipped) when the cross-compiler or Wine is missing or Wine cannot run here, unless CI
# is set: there the set-up has installed both, and their absence fails the test. A failed
# cross-compile is a failure.
set -uo pipefail

root=$1
source "$root/tests/support/missing_service.sh"
if ! command -v x86_64-w64-mingw32-g++ >/dev/null; then
    missing_service "the MinGW cross-compiler (x86_64-w64-mingw32-g++) is not installed"
    exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-wine.XXXXXX")
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Wine writes menus, icons and caches under the home folder: keep them in the temporary one too.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
    XDG_CACHE_HOME=$work/home/.cache
mkdir -p "$HOME"
unset DISPLAY WAYLAND_DISPLAY # no window of Wine's own may wait for someone to click it

cleanup() {
    [ -d "$WINEPREFIX" ] && wineserver -k 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

seconds() { date +%s%N; }
took() { local ms=$((($(seconds) - $2) / 1000000)); printf '%s: %d.%d s\n' "$1" $((ms / 1000)) $((ms % 1000 / 100)); }

start=$(seconds)
x86_64-w64-mingw32-g++ -std=c++20 -O1 -Wall -Wextra -Werror -static -I"$root/src/info/win" -o "$work/probe.exe" \
    "$root/tests/info/win/sysinfo_probe.cpp" "$root/src/info/win/SysInfoRegistry.cpp" -ladvapi32 || exit 1
took "cross-compile" "$start"

wine=$(command -v wine64 || command -v wine || true)
if [ -z "$wine" ]; then
    missing_service "Wine is not installed: the cross-compiled cases could not be run"
    exit 77
fi
start=$(seconds)
if ! timeout 300 wineboot -i >"$work/wineboot.log" 2>&1; then
    tail -5 "$work/wineboot.log"
    missing_service "Wine could not make a prefix here, so the cases could not be run"
    exit 77
fi
wineserver -p # one server for the whole table: a key's access rights live only as long as it
took "wineboot" "$start"

# The probe does nothing without commands, so it also stands in for the tool.
drive=$WINEPREFIX/drive_c
mkdir -p "$drive/tools" "$drive/empty"
cp "$work/probe.exe" "$drive/tools/MSINFO32.EXE"

MSINFO='HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shared Tools\MSINFO'
LOCATION='HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shared Tools Location'
TEST='HKEY_LOCAL_MACHINE\SOFTWARE\Quorvane Test'

# Sets the registry to exactly the given lines (after removing the three keys), in one Wine run.
registry() {
    { printf 'Windows Registry Editor Version 5.00\r\n\r\n'
      printf '[-%s]\r\n[-%s]\r\n[-%s]\r\n' "$MSINFO" "$LOCATION" "$TEST"
      printf '%s\r\n' "$@"; } >"$work/case.reg"
    "$wine" reg import "$work/case.reg" >/dev/null 2>&1 || echo "reg import failed: $*"
}
probe() { "$wine" "$work/probe.exe" "$@" 2>&1 | tr -d '\r'; }

failures=0
check() { # name expected actual
    if [ "$2" == "$3" ]; then
        echo "PASS $1"
    else
        printf 'FAIL %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"
        failures=$((failures + 1))
    fi
}

start=$(seconds)

# The lookup and the start: each row sets the two keys and runs the lookup.
startCase() { # name expected registry-lines...
    local name=$1 expected=$2
    shift 2
    registry "$@"
    check "$name" "$expected" "$(probe start)"
}
startCase "a PATH value wins even when its file is missing" $'tried C:\\missing\\msinfo32.exe failed\nunavailable' \
    "[$MSINFO]" '"PATH"="C:\\missing\\msinfo32.exe"' "[$LOCATION]" '"MSINFO"="C:\\tools"'
startCase "a PATH value to a present tool starts it" $'tried C:\\tools\\MSINFO32.EXE ok\nstarted' \
    "[$MSINFO]" '"PATH"="C:\\tools\\MSINFO32.EXE"'
startCase "only the folder value, the tool in it" $'tried C:\\tools\\MSINFO32.EXE ok\nstarted' \
    "[$LOCATION]" '"MSINFO"="C:\\tools"'
startCase "only the folder value, no tool in it" "unavailable" "[$LOCATION]" '"MSINFO"="C:\\empty"'
startCase "an empty folder value looks at the drive's root" "unavailable" "[$LOCATION]" '"MSINFO"=""'
startCase "no key at all" "unavailable"

# The reader: one key holds a value per row; one run reads them all.
long=$(printf 'x%.0s' $(seq 1100))
fits=$(printf 'y%.0s' $(seq 1023)) # with its NUL, exactly the 1024 bytes of the buffer
rows=(
    "a text stored with its NUL|withNul|found abc"
    "a text stored without its NUL|withoutNul|found abc"
    "a text with a NUL inside keeps it|innerNul|found a\\x00b"
    "a text that just fits the buffer|fits|found $fits"
    "a text longer than the buffer|long|missing "
    "a 32-bit number|number|found 305441741"
    "a 32-bit number with zero high bytes|small|found 5"
    "another type leaves the result as it was|expand|found untouched"
    "no such value|absent|missing "
)
registry "[$TEST]" '"withNul"="abc"' '"withoutNul"=hex(1):61,62,63' '"innerNul"=hex(1):61,00,62,00' \
    "\"fits\"=\"$fits\"" "\"long\"=\"$long\"" '"number"=dword:1234abcd' '"small"=dword:00000005' \
    '"expand"=hex(2):43,00,3a,00,00,00'
K='SOFTWARE\Quorvane Test'
commands=()
for row in "${rows[@]}"; do commands+=(value "$K" "$(cut -d'|' -f2 <<<"$row")"); done
mapfile -t results < <(probe "${commands[@]}")
for i in "${!rows[@]}"; do
    check "$(cut -d'|' -f1 <<<"${rows[$i]}")" "$(cut -d'|' -f3- <<<"${rows[$i]}")" "${results[$i]:-}"
done
check "no such key" "missing " "$(probe value 'SOFTWARE\Quorvane Nothing' v)"
# Reading is all the reader asks for, so a key that grants only that is read.
check "a key that grants only reading is read" $'read-only\nfound abc' "$(probe readonly "$K" value "$K" withNul)"

took "cases" "$start"
[ "$failures" -eq 0 ]
