#!/usr/bin/env bash
# Sets up (packages, build, question bank) and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

cd "$QUORVANE_BUILD"
ctest --output-on-failure -j"$(nproc)"
