# Sourced by the test scripts that need a service the set-up installs (Wine, lintian, ...).
# missing_service WHAT: where CI is set, the set-up has installed every such service, so a
# missing one fails the test here (exit 1); elsewhere it says what is missing and returns, and
# the caller skips what needs it.
missing_service() {
    if [ -n "${CI:-}" ]; then
        echo "FAIL: $* (CI is set, so the set-up should have provided it)" >&2
        exit 1
    fi
    echo "skipped: $*"
}
