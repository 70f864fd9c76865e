#!/usr/bin/env bash
# Builds the speed harness in Release into ./build-bench (or $BENCH_BUILD_DIR) and runs it:
# every measure printed next to its raw baseline, as time and ratio. Arguments name the measures
# to run (guard-sweep, charge-engine, cold-start, first-start, console-start, control-tick, reports); none runs them all, and then the
# log import's own measure as well.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BENCH_BUILD_DIR:-$here/build-bench}"

BUILD_DIR="$build" BUILD_TYPE=Release BUILD_TARGET="orvane_bench bench_logimport" bash "$here/scripts/build.sh" -DORVANE_BENCH=ON
export QT_QPA_PLATFORM=offscreen
"$build/bin/orvane_bench" "$@"
if [ $# -eq 0 ]; then
  echo "log-import"
  "$build/bin/bench_logimport"
fi
