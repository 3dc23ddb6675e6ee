#!/usr/bin/env python3
# How long a headless pistab takes from its start to its end (the table, then
# Esc), as ratios against /bin/true measured in the same run: without dumps,
# with the dumps a test takes (png,txt), with an SVG and a PDF asked for too,
# the same for sampleval's worksheet (graphics, then Enter), and, when a
# second build is named, the same programs of that build (e.g. one made
# before a change). Medians of RUNS
# starts each, the variants taken in turns so that the machine's load falls
# on all of them alike.
#   bench/scripted/headless_start.py [BUILD_DIR] [RUNS] [OTHER_BUILD_DIR]
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

build = sys.argv[1] if len(sys.argv) > 1 else "build/default"
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 41
other = sys.argv[3] if len(sys.argv) > 3 else None


def program_of(folder, name="pistab"):
    path = os.path.join(folder, "bin", name)
    if not os.access(path, os.X_OK):
        sys.exit(f"no {path}: build first")
    return path


work = tempfile.mkdtemp(prefix="headless-start-")
clean = {k: v for k, v in os.environ.items() if not k.startswith("MATHDEMO_")}


def headless(formats, dump=True, keys="{Esc}"):
    env = dict(clean, MATHDEMO_HOST="headless", MATHDEMO_KEYS=keys)
    if dump:
        env["MATHDEMO_DUMP"] = os.path.join(work, "d")
    if formats:
        env["MATHDEMO_DUMP_FORMATS"] = formats
    return env


variants = [("/bin/true", ["/bin/true"], clean)]
variants.append(("pistab, no dumps", [program_of(build)], headless(None, dump=False)))
variants.append(("pistab, png and txt", [program_of(build)], headless(None)))
variants.append(("pistab, png, txt, svg and pdf", [program_of(build)], headless("png,txt,svg,pdf")))
sheet = program_of(build, "sampleval")
variants.append(("sampleval, no dumps", [sheet], headless(None, dump=False, keys="{Enter}")))
variants.append(("sampleval, png", [sheet], headless("png", keys="{Snap}{Enter}")))
variants.append(("sampleval, png, svg and pdf", [sheet], headless("png,svg,pdf", keys="{Snap}{Enter}")))
if other:
    variants.append((f"pistab of {other}, no dumps", [program_of(other)], headless(None, dump=False)))
    variants.append((f"pistab of {other}, png and txt", [program_of(other)], headless(None)))
    other_sheet = program_of(other, "sampleval")
    variants.append((f"sampleval of {other}, png", [other_sheet], headless("png", keys="{Snap}{Enter}")))
    variants.append((f"sampleval of {other}, png, svg and pdf", [other_sheet],
                     headless("png,svg,pdf", keys="{Snap}{Enter}")))

times = {name: [] for name, _, _ in variants}
try:
    for _ in range(runs):
        for name, argv, env in variants:
            start = time.perf_counter()
            done = subprocess.run(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            times[name].append(time.perf_counter() - start)
            if done.returncode != 0:
                sys.exit(f"{name}: exit status {done.returncode}")
finally:
    shutil.rmtree(work, ignore_errors=True)

base = statistics.median(times["/bin/true"])
print(f"medians of {runs} starts, against /bin/true ({base * 1000:.2f} ms):")
for name, _, _ in variants:
    m = statistics.median(times[name])
    print(f"  {name:45s} {m * 1000:7.2f} ms  {m / base:6.2f} x")
