#!/usr/bin/env bash
# Records the golden set anew from the programs of a build:
#
#   tests/golden/record.sh build/default
#
# Replaces tests/golden/expected/ by the output of every run of runs.txt. Review
# the change with git before committing it: the set exists to show that nothing
# else changed.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "$1" && pwd)/bin
source "$here/../../catalog/names.sh"
programs=()
for program in $(mathdemos_catalog_names programs); do
    [ -x "$bin/$program" ] || { echo "record.sh: $bin/$program is missing; build $1 first" >&2; exit 2; }
    programs+=("$program=$bin/$program")
done
work=$(mktemp -d "${TMPDIR:-/tmp}/golden-record-XXXXXX")
trap 'rm -rf "$work"' EXIT
"$here/golden.sh" record "$here/runs.txt" "$here/expected" "$work/runs" "${programs[@]}"
