#!/usr/bin/env bash
# Builds the speed harness in Release into ./build-bench (or $BENCH_BUILD_DIR) and runs it:
# every measure printed next to its raw baseline, as time and ratio. Arguments name the measures
# to run (guard-sweep, charge-engine, cold-start, first-start, console-start, earlier-days, control-tick,
# prepaid-hall, reports, sessions-view, collection, charge-spans, flood-tick, hook-wait, log-import, download); none
# runs them all.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BENCH_BUILD_DIR:-$here/build-bench}"

BUILD_DIR="$build" BUILD_TYPE=Release BUILD_TARGET="orvane_bench" bash "$here/scripts/build.sh" -DORVANE_BENCH=ON
export QT_QPA_PLATFORM=offscreen
"$build/bin/orvane_bench" "$@"
