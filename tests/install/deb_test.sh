#!/usr/bin/env bash
# The Debian package: built by cpack with dependencies computed from the binaries, holding the
# installed tree with the files that present it to the desktop, and free of lintian errors and
# warnings.
#   deb_test.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1
app_id=$2
source "$(dirname "${BASH_SOURCE[0]}")/../support/missing_service.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log") || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/quorvane_*.deb)
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/contents"
for f in /usr/bin/quorvane /usr/lib/quorvane/Orvex /usr/lib/quorvane/quorvane-bank \
         /usr/lib/quorvane/quorvane-class /usr/lib/quorvane/modules/quorvane-classroom.so /usr/lib/quorvane/modules/quorvane-history.so /usr/share/man/man1/quorvane-class.1.gz \
         /usr/lib/quorvane/quorvane.ini /usr/share/quorvane/bank/orvex09.mdb \
         /usr/share/doc/quorvane/copyright; do
    grep -qx "$f" "$work/contents" || fail "the package lacks $f"
done
dpkg-deb -x "$deb" "$work/root"
source "$(dirname "${BASH_SOURCE[0]}")/desktop_files.sh"
check_desktop_files "$work/root/usr/share" "$app_id" "$(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libsqlcipher libpq5; do
    grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
if command -v lintian >/dev/null; then
    lintian --no-tag-display-limit "$deb" >"$work/lintian.txt" 2>&1 || true
    if grep -E '^[EW]: ' "$work/lintian.txt"; then
        fail "lintian reports errors or warnings"
    fi
else
    missing_service "lintian is not installed, so the package was not checked for its errors"
fi
echo "deb: 1 passed, 0 failed"
