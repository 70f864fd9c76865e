#!/usr/bin/env bash
# Builds the suite and runs every test twice: a plain build in ./build (or $BUILD_DIR), then a
# build with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer in ./build-asan (or
# $ASAN_BUILD_DIR), where any report fails the test that made it. Exits non-zero on any
# failure. Arguments go to both ctest runs (e.g. -R tst_files); ORVANE_SANITIZE_RUN=0 leaves the
# second run out.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
asan="${ASAN_BUILD_DIR:-$here/build-asan}"
jobs="${BUILD_JOBS:-$(nproc)}"

export QT_QPA_PLATFORM=offscreen

BUILD_DIR="$build" bash "$here/scripts/build.sh"
(cd "$build" && ctest --output-on-failure --no-tests=error --parallel "$jobs" "$@")

if [ "${ORVANE_SANITIZE_RUN:-1}" != 0 ]; then
  echo "== sanitizer build ($asan)"
  # Line tables are all a report needs; full debug information would cost a fifth more compile time.
  BUILD_DIR="$asan" bash "$here/scripts/build.sh" -DORVANE_SANITIZE="address;undefined" -DORVANE_BENCH=OFF \
    -DCMAKE_CXX_FLAGS_DEBUG=-g1
  (cd "$asan" && ctest --output-on-failure --no-tests=error --parallel "$jobs" "$@")
fi
