#!/usr/bin/env bash
# Sets up (packages, build, question bank) and starts Orvex in the run folder.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

QUORVANE_RUN=${QUORVANE_RUN:-$QUORVANE_ROOT/run}
mkdir -p "$QUORVANE_RUN"
# Copies the fresh bank and its pictures in, but keeps a bank that holds a candidate's ticks.
"$QUORVANE_BUILD/bin/quorvane-bank" install --from "$QUORVANE_BUILD/bank" --to "$QUORVANE_RUN"
cd "$QUORVANE_RUN"
exec "$QUORVANE_BUILD/bin/Orvex"
