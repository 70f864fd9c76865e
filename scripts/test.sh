#!/usr/bin/env bash
# Builds the suite and runs every test; exits non-zero on any failure.
#
# By default (as CI runs it): the programs and the tests in one build with AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer in ./build-asan (or $ASAN_BUILD_DIR), where every
# test runs and any report fails the test that made it (a plain build as well would only compile
# the same code twice). The speed harness runs no test, so it is left to the plain build and to
# scripts/bench.sh: a two-core machine has no minute to spare for it here. ORVANE_SANITIZE_RUN=0
# instead builds the tests in a plain build in ./build (or $BUILD_DIR), the speed harness with
# them, and runs them there (quicker, without the checkers). Arguments go to ctest (e.g.
# -R tst_files).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
asan="${ASAN_BUILD_DIR:-$here/build-asan}"
jobs="${BUILD_JOBS:-$(nproc)}"

export QT_QPA_PLATFORM=offscreen

if [ "${ORVANE_SANITIZE_RUN:-1}" = 0 ]; then
  BUILD_DIR="$build" bash "$here/scripts/build.sh" -DORVANE_TESTS=ON
  python3 "$here/scripts/check-test-odr.py" "$build"
  (cd "$build" && ctest --output-on-failure --no-tests=error --parallel "$jobs" "$@")
  exit 0
fi

echo "== sanitizer build and every test ($asan)"
# Line tables are all a report needs; full debug information would cost a fifth more compile time.
BUILD_DIR="$asan" bash "$here/scripts/build.sh" -DORVANE_SANITIZE="address;undefined" -DORVANE_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1
python3 "$here/scripts/check-test-odr.py" "$asan"
(cd "$asan" && ctest --output-on-failure --no-tests=error --parallel "$jobs" "$@")
