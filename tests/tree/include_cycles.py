#!/usr/bin/env python3
"""Fails when the units of the source tree include each other in a cycle.

A unit is a header and its source file (foo.h and foo.cpp are unit foo). Unit
A depends on unit B when a file of A includes B's header with #include "...".
The dependencies must point one way, so that every layer can be read, built
and tested without the layers above it; for every cycle this prints the
include lines that close it and exits with status 1.

    include_cycles.py ROOT FOLDER...
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def read_units(root, folders):
    """Unit -> {unit it includes: the first file of the unit that does}."""
    units = {}
    for folder in folders:
        for directory, subdirectories, files in os.walk(os.path.join(root, folder)):
            subdirectories.sort()
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(directory, name), root)
                unit = os.path.splitext(path)[0]
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    included = INCLUDE.findall(f.read())
                edges = units.setdefault(unit, {})
                for header in included:
                    target = os.path.splitext(header)[0]
                    if target != unit:
                        edges.setdefault(target, path)
    return units


def find_cycle(units):
    """One cycle as a list of units (the first repeated at the end), or None."""
    state = {}  # unit -> "open" while on the path, "done" afterwards
    for start in sorted(units):
        if start in state:
            continue
        path = [start]
        state[start] = "open"
        pending = [iter(sorted(units[start]))]
        while pending:
            target = next(pending[-1], None)
            if target is None:
                state[path.pop()] = "done"
                pending.pop()
            elif target not in units or state.get(target) == "done":
                continue
            elif state.get(target) == "open":
                return path[path.index(target):] + [target]
            else:
                state[target] = "open"
                path.append(target)
                pending.append(iter(sorted(units[target])))
    return None


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    units = read_units(argv[1], argv[2:])
    cycle = find_cycle(units)
    if cycle is None:
        print(f"no include cycle among {len(units)} units")
        return 0
    print("include cycle: " + " -> ".join(cycle))
    for a, b in zip(cycle, cycle[1:]):
        print(f"  {units[a][b]} includes {b}.h")
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
