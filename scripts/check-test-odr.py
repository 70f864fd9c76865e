#!/usr/bin/env python3
"""Finds two different definitions of one name among the suites that share a test executable.

The suites of a test folder are linked into one program; a class or inline function that two
fixtures define differently under one name links as one of them, silently, and a suite then runs
the other fixture's code. Such a pair shows as a weak symbol of different sizes in two objects.
Qt's and the standard library's template instances are left out: their size follows the code
around them. Usage: check-test-odr.py BUILD_DIR (exits 1 when it finds any).
"""
import collections
import glob
import os
import re
import subprocess
import sys

LIBRARY = re.compile(r"^(?:[\w:<>,\s\*&]+\s)?(?:Qt\w*::|Q[A-Z]\w*[<:]|std::|__gnu|operator|typeinfo for Q|vtable for Q)")


def symbols(obj):
    out = subprocess.run(["nm", "-S", "--defined-only", "-C", obj], capture_output=True, text=True).stdout
    for line in out.splitlines():
        parts = line.split(None, 3)
        if len(parts) == 4 and parts[2] in "WVTDBRu":
            yield parts[3], parts[1]


def main(build):
    found = 0
    folders = glob.glob(os.path.join(build, "tests", "**", "CMakeFiles", "tests_*.dir"), recursive=True)
    for folder in sorted(folders):
        sizes = collections.defaultdict(dict)
        for obj in glob.glob(os.path.join(folder, "**", "*.o"), recursive=True):
            if "cmake_pch" in obj or "_autogen" in obj:
                continue
            for name, size in symbols(obj):
                sizes[name][os.path.basename(obj)] = size
        for name, where in sorted(sizes.items()):
            if len(set(where.values())) > 1 and not LIBRARY.match(name):
                print(f"{os.path.basename(folder)}: {name} differs in {', '.join(sorted(where))}")
                found += 1
    if not folders:
        print("no test executables under", build)
        return 1
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "build"))
