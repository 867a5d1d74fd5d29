#!/usr/bin/env bash
# Sets up everything (the packages of running and of the tests, every build target) and runs every
# test; then builds everything again with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test there too. Any sanitizer report from the project's code fails the run.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh" test

(cd "$QUORVANE_BUILD" && ctest --output-on-failure -j"$(nproc)")

# The sanitizer build: its own tree beside the first, without the benchmarks. -O1 keeps it fast
# enough; the Debug configuration keeps Qt's own bounds checks in its inline code.
QUORVANE_SANITIZE_BUILD=${QUORVANE_SANITIZE_BUILD:-$QUORVANE_BUILD-sanitize}
sanitize="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all"
cmake -S "$QUORVANE_ROOT" -B "$QUORVANE_SANITIZE_BUILD" -DCMAKE_BUILD_TYPE=Debug "${launcher[@]}" \
    -DQUORVANE_BUILD_BENCH=OFF -DQUORVANE_WERROR=ON -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DCMAKE_CXX_FLAGS="$sanitize" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitize" -DCMAKE_SHARED_LINKER_FLAGS="$sanitize" -DCMAKE_MODULE_LINKER_FLAGS="$sanitize"
cmake --build "$QUORVANE_SANITIZE_BUILD" -j"$(nproc)"

# Leaks that belong to the libraries under the program (fontconfig, Qt's platform plugins) are
# suppressed by name in the file below; nothing of the project's own is.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$QUORVANE_ROOT/tests/support/lsan-suppressions.txt:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The packaging tests and the Windows reader's test under Wine run no project code under the
# sanitizers (an installed tree, a package, a cross-built program); the first run covers them.
# The window frames and screen reader tests show the screens on a real X server, where the X
# keyboard library hands strndup strings without an end mark (which the strict string checks
# reject) and the D-Bus library leaks; the same screens and their accessibility run under the
# sanitizers offscreen (tst_accessiblenames).
(cd "$QUORVANE_SANITIZE_BUILD" && ctest --output-on-failure -j"$(nproc)" \
    -E '^(install|deb|tst_sysinfo_wine|tst_windowframes|screen_reader)$')
