#!/usr/bin/env python3
"""The layer check on small trees of its own: what it must reject, and say."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import layers  # noqa: E402

TABLE = """\
# a comment
low     low/            ->
mid     mid/ mid/deep/  -> low
top     top/            -> mid gen
gen     gen/            ->
checks  checks/         -> *
"""

# Each case: files of a small tree, and the problems the check must report
# (each a text that one line of its report contains); none for a clean tree.
CASES = {
    "down the layers": (
        {"top/a.cpp": '#include "mid/b.h"\n', "mid/b.h": '#include "low/c.h"\n', "low/c.h": ""},
        []),
    "up the layers, with the line and the rule": (
        {"low/c.cpp": '#include "low/c.h"\n\n#include "mid/b.h"\n', "low/c.h": "", "mid/b.h": ""},
        ['low/c.cpp:3: #include "mid/b.h": low may not use mid (low -> nothing)']),
    "past a layer that is not used directly": (
        {"top/a.cpp": '#include "low/c.h"\n', "low/c.h": ""},
        ['top/a.cpp:1: #include "low/c.h": top may not use low (top -> gen mid)']),
    "a path beside the file, as the compiler takes it first": (
        {"low/c.cpp": '#include "../mid/b.h"\n', "mid/b.h": ""},
        ['low/c.cpp:1: #include "../mid/b.h": low may not use mid']),
    "the longest folder decides": (
        {"mid/deep/d.h": '#include "top/a.h"\n', "top/a.h": ""},
        ['mid/deep/d.h:1: #include "top/a.h": mid may not use top']),
    "a generated header by its path": (
        {"low/c.cpp": '#include "gen/made.h"\n'},
        ['low/c.cpp:1: #include "gen/made.h": low may not use gen']),
    "a layer that may use every layer": (
        {"checks/t.cpp": '#include "top/a.h"\n#include "low/c.h"\n', "top/a.h": "", "low/c.h": ""},
        []),
    "a file in no layer": (
        {"elsewhere/e.cpp": ""},
        ["elsewhere/e.cpp: in no layer"]),
    "system headers and commented includes are not the tree's": (
        {"low/c.cpp": '#include <mid/b.h>\n// #include "mid/b.h"\n', "mid/b.h": ""},
        []),
}

BAD_TABLES = {
    "a circle": ("a  a/ -> b\nb  b/ -> c\nc  c/ -> a\n", "circle: a -> b -> c -> a"),
    "an unknown layer": ("a  a/ -> nowhere\n", "a uses nowhere, which is no layer"),
    "a folder in two layers": ("a  x/ ->\nb  x/ ->\n", "x/ is in two layers"),
    "a line without its arrow": ("a  a/\n", "expected LAYER FOLDER/ ... -> LAYER ..."),
}


def run_check(files, table_text):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        table_path = os.path.join(root, "layers.txt")
        with open(table_path, "w", encoding="utf-8") as f:
            f.write(table_text)
        problems, _, _ = layers.check(root, layers.Table(table_path))
        return [p.replace(root + os.sep, "") for p in problems]


class LayerCheck(unittest.TestCase):
    def test_includes(self):
        for name, (files, expected) in CASES.items():
            with self.subTest(name):
                problems = run_check(files, TABLE)
                self.assertEqual(len(problems), len(expected), problems)
                for text, problem in zip(expected, problems):
                    self.assertIn(text, problem)

    def test_tables(self):
        for name, (table, expected) in BAD_TABLES.items():
            with self.subTest(name):
                problems = run_check({}, table)
                self.assertTrue(any(expected in p for p in problems), problems)


if __name__ == "__main__":
    unittest.main()
