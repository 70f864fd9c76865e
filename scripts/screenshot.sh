#!/usr/bin/env bash
# Draws the README's picture of the console, docs/console.png: twelve stations, three of them in
# use (one pre-paid, counting down), after a start that brought them back from the recovery
# file, on a 1280x800 virtual screen. Builds what it needs into ./build (or $BUILD_DIR) first.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
out="${1:-$here/docs/console.png}"

BUILD_DIR="$build" BUILD_TARGET=ovpro_recovery_child bash "$here/scripts/build.sh"
mkdir -p "$(dirname "$out")"
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1280x800x24" "$build/bin/ovpro_recovery_child" picture "$out"
if command -v optipng >/dev/null 2>&1; then
  optipng -quiet -o5 "$out"
fi
echo "$out ($(stat -c %s "$out") bytes)"
