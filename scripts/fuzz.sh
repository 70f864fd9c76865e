#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (AddressSanitizer and
# UndefinedBehaviorSanitizer on) into ./build-fuzz (or $FUZZ_BUILD_DIR) and runs each for the
# given number of seconds (default 60), starting from its committed seed corpus. New inputs go to
# build-fuzz/corpus/<target>, crash inputs to build-fuzz/artifacts/. Exits non-zero when any
# target crashed, leaked or timed out.
#
#     bash scripts/fuzz.sh 60                 # every target for a minute
#     bash scripts/fuzz.sh 600 guardline      # one target for ten minutes
#
# A crash input replays in the plain build: build/bin/fuzz_replay <target> <file>.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$here/build-fuzz}"
seconds="${1:-60}"
shift || true

bash "$here/scripts/deps.sh" clang libclang-rt-14-dev

CXX=clang++ BUILD_DIR="$build" BUILD_TARGET=fuzz_all bash "$here/scripts/build.sh" \
  -DCMAKE_CXX_COMPILER=clang++ -DORVANE_FUZZ=ON -DORVANE_BENCH=OFF

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in "$here"/fuzz/corpus/*/; do
    targets+=("$(basename "$dir")")
  done
fi

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$here/cmake/lsan.supp:print_suppressions=0}"
mkdir -p "$build/artifacts"
failed=()
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  echo "== fuzz_$target for ${seconds}s"
  if ! "$build/bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$target-" "$corpus" "$here/fuzz/corpus/$target" \
      >"$build/fuzz_$target.log" 2>&1; then
    failed+=("$target")
    tail -n 60 "$build/fuzz_$target.log"
  else
    grep -E "^stat::number_of_executed_units|^stat::new_units_added" "$build/fuzz_$target.log" | tr '\n' ' '
    echo
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzz targets that failed: ${failed[*]} (inputs in $build/artifacts)"
  exit 1
fi
echo "Every fuzz target ran ${seconds}s without a failure."
