#!/usr/bin/env bash
# Builds the suite and runs every test; exits non-zero on any failure.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"

bash "$here/scripts/build.sh"

export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --no-tests=error --parallel "${BUILD_JOBS:-$(nproc)}" "$@"
