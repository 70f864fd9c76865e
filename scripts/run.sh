#!/usr/bin/env bash
# Builds the suite and starts the console on its default data folder (made, with its databases,
# on the first start).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"

BUILD_TARGET="${BUILD_TARGET:-ovpro}" bash "$here/scripts/build.sh"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display here: start the console from a desktop session with 'bash scripts/run.sh', or on a virtual screen with 'xvfb-run -a bash scripts/run.sh'."
  exit 0
fi
exec "$build/bin/ovpro" "$@"
