#!/usr/bin/env bash
# Sets up what running needs (packages, the program, the question bank) and starts Orvex in the
# run folder. The tests and their packages are test.sh's.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh" run

QUORVANE_RUN=${QUORVANE_RUN:-$QUORVANE_ROOT/run}
mkdir -p "$QUORVANE_RUN"
# Copies the fresh bank and its pictures in, but keeps a bank that holds a candidate's ticks.
"$QUORVANE_BUILD/bin/quorvane-bank" install --from "$QUORVANE_BUILD/bank" --to "$QUORVANE_RUN"
cd "$QUORVANE_RUN"
exec "$QUORVANE_BUILD/bin/Orvex"
