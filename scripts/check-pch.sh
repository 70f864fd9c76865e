#!/usr/bin/env bash
# Checks that a build type other than the tests' (Release, or the one named as the first argument)
# takes every shared precompiled header. GCC drops a header made with other definitions than a
# file's with a warning only, and the whole build then compiles from the Qt headers again. The
# check configures that build in ./build-pch (or $PCH_BUILD_DIR) with warnings as errors, makes
# each precompiled header, and compiles an empty file with the flags of a file that starts from it.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${PCH_BUILD_DIR:-$here/build-pch}"
type="${1:-Release}"

bash "$here/scripts/deps.sh"

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=("-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_BASEDIR=$here;CCACHE_NOHASHDIR=true;ccache")
fi
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DORVANE_WERROR=ON -DORVANE_TESTS=ON \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "${launcher[@]}" >/dev/null

echo "== the shared precompiled headers in a $type build ($build)"
python3 - "$build" "${BUILD_JOBS:-$(nproc)}" <<'EOF'
import json, os, re, shlex, subprocess, sys

build, jobs = sys.argv[1], sys.argv[2]
commands = json.load(open(os.path.join(build, "compile_commands.json")))
# The flags of the first file that starts from each header, the header's own compile left out.
users = {}
for entry in commands:
    words = shlex.split(entry["command"])
    if "-include" not in words:
        continue
    header = words[words.index("-include") + 1]
    match = re.search(r"/(orvane_precompiled_\w+)\.dir/cmake_pch\.hxx$", header)
    source = entry["file"]
    if match and match.group(1) not in users and not source.endswith("cmake_pch.hxx.cxx") \
            and "orvane_precompiled.cpp" not in source:
        users[match.group(1)] = (entry["directory"], words, source)
if not users:
    sys.exit("No file starts from a shared precompiled header")

subprocess.run(["cmake", "--build", build, "--parallel", jobs, "--target"]
               + ["CMakeFiles/%s.dir/cmake_pch.hxx.gch" % name for name in sorted(users)], check=True)

empty = os.path.join(build, "pch_check_empty.cpp")
open(empty, "w").close()
failed = []
for name, (directory, words, source) in sorted(users.items()):
    flags = []
    skip = False
    for word in words:
        if skip:
            skip = False
        elif word in ("-o", "-MF", "-MT"):
            skip = True
        elif word not in ("-MD", "-c", source):
            flags.append(word)
    result = subprocess.run(flags + ["-fsyntax-only", empty], cwd=directory, capture_output=True, text=True)
    print("%s (flags of %s): %s" % (name, os.path.basename(source),
                              "taken" if result.returncode == 0 else "NOT TAKEN"))
    if result.returncode != 0:
        print(result.stderr, file=sys.stderr)
        failed.append(name)
sys.exit(1 if failed else 0)
EOF
