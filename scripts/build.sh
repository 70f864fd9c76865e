#!/usr/bin/env bash
# Configures and builds the suite into ./build (or $BUILD_DIR). Extra arguments go to CMake's
# configure step (e.g. -DORVANE_SANITIZE="address;undefined"); BUILD_TARGET builds one target
# (or several, separated by blanks). Under CI (CI set and not "false") every warning is an error.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"

bash "$here/scripts/deps.sh"

# With ccache installed, compiles are cached under paths relative to the checkout, so that a
# fresh clone of the same commit finds what another clone compiled. The test case folders Qt
# passes as definitions name the checkout and are left out of the key; the suite never looks
# anything up through them.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=("-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_BASEDIR=$here;CCACHE_NOHASHDIR=true;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;CCACHE_IGNOREOPTIONS=-DQT_TESTCASE_BUILDDIR=* -DQT_TESTCASE_SOURCEDIR=*;ccache")
fi

werror=OFF
if [ -n "${CI:-}" ] && [ "${CI}" != false ]; then
  werror=ON
fi

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Debug}" -DORVANE_WERROR="$werror" \
  "${launcher[@]}" "$@"
target=()
if [ -n "${BUILD_TARGET:-}" ]; then
  read -ra names <<< "$BUILD_TARGET"
  target=(--target "${names[@]}")
fi
cmake --build "$build" --parallel "${BUILD_JOBS:-$(nproc)}" "${target[@]}"
