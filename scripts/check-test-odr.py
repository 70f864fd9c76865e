#!/usr/bin/env python3
"""Finds two different definitions of one name among the suites that share a test executable.

The suites of a test folder are linked into one program; a class or inline function that two
fixtures define differently under one name links as one of them, silently, and a suite then runs
the other fixture's code. Such a name shows as a weak symbol whose definition stands at two
different places in the source (read from the objects' line tables). Usage:
check-test-odr.py BUILD_DIR (exits 1 when it finds any).
"""
import collections
import functools
import glob
import multiprocessing
import os
import subprocess
import sys


def source_root(build):
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
        for line in cache:
            if line.startswith("CMAKE_HOME_DIRECTORY:"):
                return line.split("=", 1)[1].strip()
    return ""


@functools.lru_cache(maxsize=None)
def in_checkout(path, root):
    """The path inside the checkout, wherever it was compiled: a compiler cache shared by several
    clones hands out objects that name the clone that made them."""
    parts = os.path.normpath(path).split(os.sep)
    for i in range(1, len(parts)):
        relative = os.path.join(*parts[i:])
        if root and os.path.exists(os.path.join(root, relative)):
            return relative
    return os.path.normpath(path)


def definitions(obj, root):
    out = subprocess.run(["nm", "-l", "-C", "--defined-only", obj], capture_output=True, text=True).stdout
    for line in out.splitlines():
        parts = line.split(None, 2)
        if len(parts) < 3 or parts[1] not in "WV":
            continue
        name, _, where = parts[2].partition("\t")
        if where:
            file, _, number = where.rpartition(":")
            yield name, in_checkout(file, root) + ":" + number


def object_definitions(job):
    obj, root = job
    return obj, list(definitions(obj, root))


def main(build):
    found = 0
    root = source_root(build)
    folders = glob.glob(os.path.join(build, "tests", "**", "CMakeFiles", "tests_*.dir"), recursive=True)
    objects = {}
    for folder in folders:
        for obj in glob.glob(os.path.join(folder, "**", "*.o"), recursive=True):
            if "cmake_pch" not in obj and "_autogen" not in obj:
                objects[obj] = folder
    # Reading the line tables is slow and each object stands alone: every core reads its share.
    with multiprocessing.Pool() as pool:
        read = dict(pool.imap_unordered(object_definitions, [(obj, root) for obj in sorted(objects)]))
    for folder in sorted(folders):
        places = collections.defaultdict(set)
        for obj in sorted(o for o, f in objects.items() if f == folder):
            for name, where in read[obj]:
                places[name].add(where)
        for name, where in sorted(places.items()):
            if len(where) > 1:
                print(f"{os.path.basename(folder)}: {name} is defined at {', '.join(sorted(where))}")
                found += 1
    if not folders:
        print("no test executables under", build)
        return 1
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "build"))
