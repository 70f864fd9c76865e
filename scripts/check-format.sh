#!/usr/bin/env bash
# Checks every tracked C++ file against .clang-format without changing it; exits non-zero and
# names the files when any differs. `bash scripts/check-format.sh --fix` formats them instead.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"

bash scripts/deps.sh

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
clang-format --dry-run --Werror "${files[@]}"
