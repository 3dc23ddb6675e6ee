#!/usr/bin/env bash
# Every executable that starts a host builds the modules it loads at run time:
# building one program alone (./run trigkurv on a fresh clone) must give it its
# window and its PDF writer. Asks ninja for each target's inputs.
#
#   modules_test.sh NINJA BUILD_DIR MODULE... -- TARGET...
set -uo pipefail
ninja=$1 build=$2
source "$(dirname "$0")/../support/shelltest.sh"
shift 2
modules=()
while [ "$1" != -- ]; do modules+=("$1"); shift; done
shift
for target in "$@"; do
  inputs=$("$ninja" -C "$build" -t inputs "$target") || { note_failure "ninja knows no $target"; continue; }
  for module in "${modules[@]}"; do
    grep -qx "bin/$module" <<<"$inputs" || note_failure "building $target does not build $module"
  done
done
finish "$# targets build ${modules[*]}"
