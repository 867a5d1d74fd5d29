#!/usr/bin/env bash
# Runs every benchmark, prints its figures, and ends with one table: figure, floor, ratio, goal,
# met or not, with the machine's load before and after (figures from a busy machine are slower).
#   bench/run.sh [BUILD_DIR]        (default: build)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin=$(cd "${1:-$root/build}" && pwd)/bin
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
log=$work/figures.log
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

run() {
    echo "== $1"
    shift
    "$@" | tee -a "$log" | grep -v '^TABLE'
    echo
}

run "record view: open and walk by table size" "$bin/bench_recordview"
run "screens, each run a fresh process" "$bin/bench_screens"
run "results after an exam with every question missed" "$bin/bench_results"
run "recording the attempt in the history, each run a fresh process" "$bin/bench_recording"
run "answer view and exhibit viewer" "$bin/bench_views"
run "End Exam with a class server that cannot be reached" "$bin/bench_classsend"
run "memory" "$bin/bench_memory"
run "history window over 1,000 attempts, each run a fresh process" "$bin/bench_history"
run "clocks" "$bin/bench_clocks" "${CLOCK_SECONDS:-60}"
(
    cd "$work"
    run "start-up, on private X servers: bare, and with openbox" \
        "$bin/bench_startup" 31 "$bin/Orvex" "$bin/bench_floor_window"
)

echo "== every goal (load average before: $load_before; after: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) cores)"
{
    printf 'figure\tvalue\tfloor\tratio\tgoal\tmet\n'
    grep '^TABLE' "$log" | cut -f2-
} | column -t -s $'\t'
! grep -q $'\tMISSED$' "$log"
