#!/usr/bin/env python3
"""Holds every library of src/ to the libraries it names in CMake.

Usage: check_includes.py DEPS_FILE SRC_DIR

DEPS_FILE has one line per library, "folder:dep,dep,..." as the build
declares it. A unit of a library may include its own headers and those of
every library its DEPS reach (directly or through their own DEPS); any other
#include "…" of a library's header is reported with its file and line, and
the check fails.
"""
import os
import re
import sys


def main():
    deps_file, src = sys.argv[1], sys.argv[2]
    deps = {}
    for line in open(deps_file, encoding="utf-8"):
        line = line.strip()
        if not line:
            continue
        folder, _, names = line.partition(":")
        deps[folder] = [n for n in names.split(",") if n]
    folders = sorted(deps, key=len, reverse=True)

    def library_of(path):
        for f in folders:
            if path.startswith(f + "/"):
                return f
        return None

    reach = {}

    def closure(lib, seen=()):
        if lib in reach:
            return reach[lib]
        if lib in seen:
            raise SystemExit("dependency cycle through " + " -> ".join(seen + (lib,)))
        out = {lib}
        for d in deps.get(lib, []):
            if d not in deps:
                raise SystemExit(f"{lib} names an unknown library {d}")
            out |= closure(d, seen + (lib,))
        reach[lib] = out
        return out

    include = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
    faults = []
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp", ".c", ".inc")):
                continue
            path = os.path.relpath(os.path.join(root, name), src)
            lib = library_of(path)
            if lib is None:
                continue
            allowed = closure(lib)
            with open(os.path.join(root, name), encoding="utf-8", errors="replace") as f:
                for number, text in enumerate(f, 1):
                    m = include.match(text)
                    if not m:
                        continue
                    target = library_of(m.group(1))
                    if target is not None and target not in allowed:
                        faults.append(f"src/{path}:{number}: {lib} includes {m.group(1)} of {target}, "
                                      f"which its DEPS do not reach")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) outside the declared library graph")
        return 1
    print(f"{len(deps)} libraries: every include within the declared graph")
    return 0


if __name__ == "__main__":
    sys.exit(main())
