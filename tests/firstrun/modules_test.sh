#!/usr/bin/env bash
# Every executable that starts a host builds the modules it loads at run time:
# building one program alone (./run trigkurv on a fresh clone) must give it its
# window and its PDF writer. Asks ninja for each target's inputs.
#
#   modules_test.sh NINJA BUILD_DIR MODULE... -- TARGET...
set -uo pipefail
ninja=$1 build=$2
shift 2
modules=()
while [ "$1" != -- ]; do modules+=("$1"); shift; done
shift
failures=0
for target in "$@"; do
  inputs=$("$ninja" -C "$build" -t inputs "$target") || { echo "FAIL: ninja knows no $target"; failures=1; continue; }
  for module in "${modules[@]}"; do
    grep -qx "bin/$module" <<<"$inputs" || { echo "FAIL: building $target does not build $module"; failures=1; }
  done
done
[ "$failures" = 0 ] && echo "$# targets build ${modules[*]}"
exit "$failures"
