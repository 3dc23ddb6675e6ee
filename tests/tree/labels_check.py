"""Every test of a build tree carries a label of tests/CMakeLists.txt, so that
each one is in the part of the suite that `ctest -L` selects; `unit` (the
quick run) stands alone, never beside a label that asks for a terminal, an X
server, a browser or time. Reads the tests as CTest lists them, without
running any.

    labels_check.py CTEST BUILD_DIR LABEL...
"""
import json
import subprocess
import sys

ctest, build, known = sys.argv[1], sys.argv[2], set(sys.argv[3:])
listing = subprocess.run([ctest, "--test-dir", build, "-N", "--show-only=json-v1"],
                         capture_output=True, text=True, check=True)
failures = []
tests = json.loads(listing.stdout)["tests"]
for test in tests:
    labels = []
    for prop in test.get("properties", []):
        if prop["name"] == "LABELS":
            labels = prop["value"]
    name = test["name"]
    if not labels:
        failures.append(f"{name}: no label (mathdemos_test LABELS or mathdemos_label)")
    unknown = sorted(set(labels) - known)
    if unknown:
        failures.append(f"{name}: unknown labels {unknown}")
    if "unit" in labels and len(labels) > 1:
        failures.append(f"{name}: unit beside {[l for l in labels if l != 'unit']}")
if not tests:
    failures.append(f"ctest lists no tests in {build}")
for failure in failures:
    print("FAIL:", failure)
print(f"{len(tests)} tests listed, {len(failures)} without a fitting label")
sys.exit(1 if failures else 0)
