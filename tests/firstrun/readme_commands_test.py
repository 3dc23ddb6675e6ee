"""Every command the README and docs/developing.md show, tried.

Reads the commands of both documents (the lines of their code blocks that are
commands, and the inline `./run …` and `./test …`), and holds each against the
table below, which says how it is tried: run here for real, in this build
(program runs on the headless host, files they write under /tmp put in a
folder of the test's), or found in the script that runs it elsewhere (.ci/run
for ./test, the first-run gate for the package and the web site, which build
trees of their own). A command in a document that the table does not know
fails the test, and so does an entry of the table that no document shows: a
command can neither rot nor be added untried.

    readme_commands_test.py SOURCE_DIR VERSION
"""
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

SOURCE = os.path.abspath(sys.argv[1])
VERSION = sys.argv[2]
DOCUMENTS = ["README.md", "docs/developing.md"]
with open(os.path.join(SOURCE, "catalog", "programs.json"), encoding="utf-8") as catalogue:
    PROGRAMS = [entry["name"] for entry in json.load(catalogue)["programs"]]

# A code block line is a command when it starts like one (the blocks also hold
# drawings of the layers).
COMMAND_START = re.compile(r"^(\./|[A-Z_]+=|echo |sudo |fuzz/|tests/|python3 |cmake |ctest |git )")


def commands_of(text):
    found = []
    block = False
    previous_blank = True
    for line in text.split("\n"):
        if line.startswith("    ") and (block or previous_blank):
            block = True
            command = line.strip().split("  #")[0].strip()
            if COMMAND_START.match(command):
                found.append(command)
        else:
            block = False
        previous_blank = line.strip() == ""
    for span in re.findall(r"`(\./(?:run|test)\b[^`]*)`", text):
        found.append(" ".join(span.split()))  # a span may break across lines
    return found


work = tempfile.mkdtemp(prefix="readme-commands-")
failures = []


def shell(command, keys=None, stdin=subprocess.DEVNULL):
    """Runs COMMAND in the project folder with bash, /tmp/ replaced by the
    test's folder; with KEYS, on the headless host with that key script."""
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    if keys is not None:
        env.update(MATHDEMO_HOST="headless", MATHDEMO_KEYS=keys)
    command = command.replace("/tmp/", work + "/")
    return subprocess.run(["bash", "-c", command], cwd=SOURCE, env=env, stdin=stdin,
                          capture_output=True, text=True, timeout=600)


def expect(ok, command, why, result=None):
    if not ok:
        detail = "" if result is None else f" (status {result.returncode}; {result.stderr.strip()[-500:]})"
        failures.append(f"{command}: {why}{detail}")


def read(path):
    try:
        with open(path, "rb") as file:
            return file.read()
    except OSError:
        return b""


def starts(program):
    """`./run PROGRAM` on the headless host: it shows its first screen (the
    picture at its first wait for a key is not blank: a blank 640×480 PNG
    takes a few hundred bytes) and waits for a key."""
    def check(command):
        result = shell(f"MATHDEMO_DUMP=/tmp/{program} ./run {program}", keys="{Snap}")
        first = read(f"{work}/{program}-1.png")
        expect(result.returncode == 124 and len(first) > 1000, command,
               "does not start and show its first screen", result)
    return check


def run_all_programs(command):
    for program in PROGRAMS:
        starts(program)(command.replace("PROGRAM", program))


def run_menu(command):
    result = shell(f"MATHDEMO_DUMP=/tmp/menu {command}", keys="{Snap}{Esc}")
    menu = read(f"{work}/menu-1.txt").decode("utf-8")
    expect(result.returncode == 0 and all(p in menu for p in PROGRAMS), command,
           "does not show the menu of the seven programs and end on Esc", result)


def run_help(command):
    result = shell(command)
    expect(result.returncode == 0 and result.stdout.startswith("usage: ./run"), command,
           "does not print the usage and end with status 0", result)


def run_real6_eval(command):
    result = shell(command)
    expect(result.returncode == 0 and result.stdout.strip() != "", command, "prints no result", result)


def run_real6_eval_alone(command):
    result = shell(command)
    expect(result.returncode == 0, command, "does not end at the end of its input", result)


def run_countloop_example(command):
    result = shell(command)
    page = read(f"{work}/cl-1.txt").decode("utf-8")
    picture = read(f"{work}/cl-1.png")
    expect(result.returncode == 0, command, "does not end with status 0", result)
    expect("x =  1.0000000000E-01" in page and "Weiter mit ENTER" in page, command,
           "its first dump is not a page of values")
    expect(len(picture) > 1000, command, "its first picture is (nearly) empty")


def run_sampleval_example(command):
    result = shell(command)
    expect(result.returncode == 0 and read(f"{work}/sv-1.pdf").startswith(b"%PDF-"), command,
           "writes no /tmp/sv-1.pdf", result)


def run_trigkurv_book(command):
    result = shell(command)
    book = read(f"{work}/tk.pdf")
    expect(result.returncode == 0 and book.startswith(b"%PDF-") and b"/Count 2 " in book
           and book.count(b"/S /H1 ") == 2, command, "writes no /tmp/tk.pdf of two worksheets", result)


def lists_unit_tests(command):
    """The quick run, listed instead of run (the full suite runs this test):
    some tests, every one labelled unit alone."""
    result = shell(command + " -N --show-only=json-v1")
    try:
        tests = json.loads(result.stdout)["tests"]
    except (ValueError, KeyError):
        tests = []
    def labels(test):
        return next((p["value"] for p in test.get("properties", []) if p["name"] == "LABELS"), [])
    expect(result.returncode == 0 and tests, command, "lists no tests", result)
    others = [test["name"] for test in tests if labels(test) != ["unit"]]
    expect(not others, command, f"lists tests not labelled unit: {others[:5]}")


def found_in(script, text=None):
    """Tried by SCRIPT (relative to the project) elsewhere: it must hold TEXT
    (the command itself by default) as a line of its own."""
    def check(command):
        wanted = text or command
        lines = [line.strip() for line in read(os.path.join(SOURCE, script)).decode().split("\n")]
        expect(any(line == wanted or line.startswith(wanted + " ") for line in lines), command,
               f"{script} does not run '{wanted}'")
    return check


def package_path(command):
    found_in("tests/firstrun/gate.sh", "./run package >\"$work/package.log\" 2>&1 || fail \"./run package failed\"")(command)
    path = shlex.split(command)[-1]
    expect(path == f"./build/package/mathdemos_{VERSION}_amd64.deb", command,
           f"names another package than this version's ({VERSION}) that ./run package writes")


GATE = "tests/firstrun/gate.sh"
TABLE = {
    "./run": run_menu,
    "./run --help": run_help,
    "./run PROGRAM": run_all_programs,
    "./run trigkurv": starts("trigkurv"),
    "./run testcard": starts("testcard"),
    "./run real6-eval": run_real6_eval_alone,
    'echo "add 0.1 0.2" | ./run real6-eval': run_real6_eval,
    "MATHDEMO_HOST=headless MATHDEMO_KEYS='0{Enter}1{Enter}0.1{Enter}{Snap}{Esc}' MATHDEMO_DUMP=/tmp/cl ./run countloop":
        run_countloop_example,
    "MATHDEMO_HOST=headless MATHDEMO_KEYS='{Snap}{Enter}' MATHDEMO_DUMP=/tmp/sv MATHDEMO_DUMP_FORMATS=pdf ./run sampleval":
        run_sampleval_example,
    "MATHDEMO_HOST=headless MATHDEMO_KEYS='x{F1}{Snap}{Space*30}{Snap}{Esc}{F10}' MATHDEMO_DUMP=/tmp/tk "
    "MATHDEMO_DUMP_FORMATS=book MATHDEMO_HANDOUT=1 ./run trigkurv": run_trigkurv_book,
    "./test": found_in(".ci/run"),
    "./test asan": found_in(".ci/run"),
    "./run package": found_in(GATE, "./run package >\"$work/package.log\" 2>&1 || fail \"./run package failed\""),
    f"sudo apt install ./build/package/mathdemos_{VERSION}_amd64.deb": package_path,
    "./run web": found_in(GATE, "./run web 18080 >\"$work/web.log\" 2>&1 &"),
    "./run web 9000": found_in(GATE, "./run web 18080 >\"$work/web.log\" 2>&1 &"),
    "./run web --zip": found_in(GATE, "./run web --zip >\"$work/zip.log\" 2>&1 || fail \"./run web --zip failed\""),
    "fuzz/run all 5": found_in(".ci/run", 'fuzz/run all "${MATHDEMOS_CI_FUZZ_SECONDS:-5}"'),
    "tests/firstrun/gate.sh": found_in(".ci/run", 'tests/firstrun/gate.sh "$clone"'),
    "ctest --preset quick -j$(nproc)": lists_unit_tests,
}

shown = []
for document in DOCUMENTS:
    shown += commands_of(read(os.path.join(SOURCE, document)).decode("utf-8"))
for command in dict.fromkeys(shown):
    check = TABLE.get(command)
    if check is None:
        failures.append(f"{command}: shown in the documents, but this test does not try it (add it to TABLE)")
    else:
        check(command)
for command in TABLE:
    if command not in shown:
        failures.append(f"{command}: in TABLE, but no document shows it any more")

for failure in failures:
    print("FAIL:", failure)
print(f"{len(set(shown))} commands shown, {len(failures)} failures")
sys.exit(1 if failures else 0)
