#!/usr/bin/env bash
# Builds the suite and starts the console on a fresh local data folder.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"

bash "$here/scripts/build.sh"

if [ ! -x "$build/bin/ovpro" ]; then
  echo "The console (ovpro) is not built yet: only its libraries and their tests exist so far."
  exit 0
fi
exec "$build/bin/ovpro" "$@"
