#!/usr/bin/env python3
"""Fails on every #include "..." of the tree that the layer table forbids.

The table (cmake/layers.txt) gives each layer its folders and the layers it
may use. Every C++ file of the tree belongs to the layer of the longest folder
that holds it; each of its quoted includes is found as the compiler finds it
(beside the file, else from the root; a header that the build generates, such
as catalog/programs.h, by its path from the root) and must lie in the same
layer or in one the file's layer may use. For each include against the table
this prints the line and the rule it breaks and exits with status 1; a file in
no layer, and a table that names an unknown layer or lets layers use each
other in a circle, fail too.

    layers.py ROOT [TABLE]
"""

import os
import re
import subprocess
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
EVERY = "*"
# C++ files, and the templates the build makes C++ files from.
SUFFIXES = (".h", ".cpp", ".h.in", ".cpp.in")
PATTERNS = ["*" + suffix for suffix in SUFFIXES]


class Table:
    def __init__(self, path):
        self.path = path
        self.folders = {}  # folder ("dir/") -> layer
        self.uses = {}  # layer -> set of layers, EVERY for all
        self.errors = []
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                line = line.split("#", 1)[0].strip()
                if not line:
                    continue
                left, arrow, right = line.partition("->")
                words = left.split()
                if not arrow or len(words) < 2 or not all(w.endswith("/") for w in words[1:]):
                    self.errors.append(f"{path}:{number}: expected LAYER FOLDER/ ... -> LAYER ...")
                    continue
                layer = words[0]
                if layer in self.uses:
                    self.errors.append(f"{path}:{number}: layer {layer} given twice")
                self.uses[layer] = set(right.split())
                for folder in words[1:]:
                    if folder in self.folders:
                        self.errors.append(f"{path}:{number}: {folder} is in two layers")
                    self.folders[folder] = layer
        for layer, used in sorted(self.uses.items()):
            for other in sorted(used - {EVERY}):
                if other not in self.uses:
                    self.errors.append(f"{path}: {layer} uses {other}, which is no layer")
        cycle = self.find_cycle()
        if cycle:
            self.errors.append(f"{path}: the layers use each other in a circle: {' -> '.join(cycle)}")

    def layer_of(self, path):
        best = None
        for folder in self.folders:
            if path.startswith(folder) and (best is None or len(folder) > len(best)):
                best = folder
        return None if best is None else self.folders[best]

    def allows(self, layer, other):
        return layer == other or EVERY in self.uses[layer] or other in self.uses[layer]

    def rule(self, layer):
        used = " ".join(sorted(self.uses[layer])) or "nothing"
        return f"{layer} -> {used}"

    def find_cycle(self):
        # Layers that may use every layer stand above all and close no circle.
        edges = {layer: sorted(u for u in used if u in self.uses and EVERY not in self.uses[u])
                 for layer, used in self.uses.items() if EVERY not in used}
        state = {}

        def visit(layer, path):
            state[layer] = "open"
            path.append(layer)
            for other in edges.get(layer, []):
                if state.get(other) == "open":
                    return path[path.index(other):] + [other]
                if other not in state:
                    found = visit(other, path)
                    if found:
                        return found
            path.pop()
            state[layer] = "done"
            return None

        for layer in sorted(edges):
            if layer not in state:
                found = visit(layer, [])
                if found:
                    return found
        return None


def source_files(root):
    try:
        out = subprocess.run(["git", "-C", root, "ls-files", "--cached", "--others", "--exclude-standard", "--",
                              *PATTERNS], check=True, capture_output=True, text=True).stdout
        files = [f for f in out.split() if os.path.isfile(os.path.join(root, f))]
        if files:
            return sorted(files)
    except (OSError, subprocess.CalledProcessError):
        pass
    found = []
    for directory, subdirectories, names in os.walk(root):
        subdirectories[:] = sorted(d for d in subdirectories if d not in ("build", ".git"))
        for name in names:
            if name.endswith(SUFFIXES):
                found.append(os.path.relpath(os.path.join(directory, name), root))
    return sorted(found)


def included_path(root, path, header):
    """The included file as a path from the root, as the compiler finds it."""
    beside = os.path.normpath(os.path.join(os.path.dirname(path), header))
    if os.path.isfile(os.path.join(root, beside)):
        return beside
    return os.path.normpath(header)


def check(root, table):
    problems = list(table.errors)
    count = 0
    files = source_files(root)
    for path in files:
        layer = table.layer_of(path)
        if layer is None:
            problems.append(f"{path}: in no layer of {table.path}")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                count += 1
                target = table.layer_of(included_path(root, path, match.group(1)))
                if target is not None and not table.allows(layer, target):
                    problems.append(f"{path}:{number}: {line.strip()}: {layer} may not use {target} "
                                    f"({table.rule(layer)})")
    return problems, count, len(files)


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    root = argv[1]
    table = Table(argv[2] if len(argv) == 3 else os.path.join(root, "cmake", "layers.txt"))
    problems, includes, files = check(root, table)
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print(f"{includes} includes in {files} files keep the layers of {os.path.relpath(table.path, root)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
