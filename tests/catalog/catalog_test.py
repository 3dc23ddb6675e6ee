"""The catalogue of the programs (catalog/programs.json) and what reads it.

Every entry has what its readers need (a program: its folder with the header
of its Main, German texts, a menu line that fits the launcher's screen, an
icon; a page: its key bar); the shell's reader (catalog/names.sh) and ./run
give the same names in the same order; and no file outside the catalogue,
the tests and the documentation lists the programs again.

    catalog_test.py SOURCE_DIR
"""
import json
import os
import re
import subprocess
import sys

SOURCE = os.path.abspath(sys.argv[1])
MENU_WIDTH = 56  # launcher/catalog.h: kLineWidth
failures = []


def expect(ok, why):
    if not ok:
        failures.append(why)


with open(os.path.join(SOURCE, "catalog", "programs.json"), encoding="utf-8") as file:
    catalogue = json.load(file)
programs = catalogue["programs"]
tools = catalogue["tools"]
names = [entry["name"] for entry in programs + tools] + [catalogue["launcher"]["name"]]
expect(len(names) == len(set(names)), f"a name stands twice: {names}")

for entry in programs + tools:
    name = entry["name"]
    for field in ("folder", "title", "description", "screen"):
        expect(isinstance(entry.get(field), str) and entry[field].strip(), f"{name}: no {field}")
    expect(entry.get("screen") in ("text", "graphics", "none"), f"{name}: screen '{entry.get('screen')}'")
    expect(re.fullmatch(r"[a-z][a-z0-9-]*", name) is not None, f"'{name}' is no file name of a program")
    if entry.get("screen") != "none":
        header = os.path.join(SOURCE, entry["folder"], name + ".h")
        text = open(header, encoding="utf-8").read() if os.path.exists(header) else ""
        expect(f"namespace {name} {{" in text and "void Main();" in text,
               f"{name}: {entry['folder']}/{name}.h does not declare {name}::Main")
    if entry in programs or entry.get("page"):
        expect(isinstance(entry.get("keybar"), str) and entry["keybar"].strip(), f"{name}: no key bar for its page")

for entry in programs:
    name = entry["name"]
    for field in ("menu", "manual"):
        expect(isinstance(entry.get(field), str) and entry[field].strip(), f"{name}: no {field}")
    expect(len(entry.get("menu", "")) <= MENU_WIDTH, f"{name}: the menu line is longer than {MENU_WIDTH} characters")
    icon = entry.get("icon", {})
    expect(isinstance(icon.get("keys"), str) and "{Snap}" in icon["keys"], f"{name}: the icon's key script takes no {{Snap}}")
    expect(all(isinstance(icon.get(k), int) and icon[k] >= 0 for k in ("x", "y", "side")) and icon.get("side", 0) > 0,
           f"{name}: the icon's square is not three whole numbers")

# The shell's reader and ./run's list.
def shell(script):
    return subprocess.run(["bash", "-c", script], cwd=SOURCE, capture_output=True, text=True).stdout

for section, entries in (("programs", programs), ("tools", tools)):
    read = shell(f"source catalog/names.sh; mathdemos_catalog_names {section}").split()
    expect(read == [e["name"] for e in entries], f"catalog/names.sh reads the {section} as {read}")
usage = shell("./run --help")
expect(f"one program: {' '.join(e['name'] for e in programs)}\n" in usage, f"./run --help lists other programs:\n{usage}")
expect(f"or a tool: {' '.join(e['name'] for e in tools)}\n" in usage, f"./run --help lists other tools:\n{usage}")

# Outside the catalogue, the tests and the documentation no file lists all
# the programs: they read the catalogue or are made from it.
files = subprocess.run(["git", "ls-files"], cwd=SOURCE, capture_output=True, text=True).stdout.split()
for path in files:
    if path.startswith(("catalog/", "tests/")) or path.endswith(".md"):
        continue
    try:
        text = open(os.path.join(SOURCE, path), encoding="utf-8").read()
    except (UnicodeDecodeError, OSError):
        continue
    named = [e["name"] for e in programs if re.search(rf"\b{re.escape(e['name'])}\b", text)]
    expect(len(named) < len(programs), f"{path} lists the programs again: read catalog/programs.json instead")

for failure in failures:
    print("FAIL:", failure)
print(f"{len(programs)} programs and {len(tools)} tools, {len(failures)} failures")
sys.exit(1 if failures else 0)
