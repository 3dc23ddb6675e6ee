# The preamble of the shell tests, sourced first:
#
#   source "$(dirname "$0")/../support/shelltest.sh"
#
# It gives the test
#   $work                 a folder of its own (TMPDIR/NAME-XXXXXX, NAME the
#                         script's), removed when the test ends
#   require_tools TOOL... ends the test as skipped (status 77, CTest's
#                         SKIP_RETURN_CODE here) naming the tools missing
#   fail MESSAGE...       the test fails here: "FAIL: MESSAGE" on stderr, then
#                         what the test's own function fail_details prints, if
#                         it has one; status 1
#   note_failure MESSAGE  a failure after which the test goes on checking
#   finish SUMMARY        the end of such a test: status 1 after a noted
#                         failure, else SUMMARY and status 0
#   owns PID|-PGID        a process (or group) that ends with the test: SIGTERM,
#                         and SIGKILL for what has not ended 10 s later
#   wait_until, start_xvfb (tests/support/wait_until.sh, xvfb.sh)
shelltest_support=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$shelltest_support/wait_until.sh"
source "$shelltest_support/xvfb.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/$(basename "$0" .sh)-XXXXXX")
shelltest_owned=()
shelltest_failures=0

require_tools() {
  local tool missing=()
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "SKIP: missing ${missing[*]} (./test installs them)"
    exit 77
  fi
}

fail() {
  echo "FAIL: $*" >&2
  ! declare -F fail_details >/dev/null || fail_details >&2
  exit 1
}

note_failure() {
  echo "FAIL: $*"
  shelltest_failures=$((shelltest_failures + 1))
}

finish() {
  if [ "$shelltest_failures" -gt 0 ]; then
    echo "$shelltest_failures checks failed"
    exit 1
  fi
  echo "$*"
  exit 0
}

owns() { shelltest_owned+=("$1"); }

# Whether process PID has ended (gone, or a zombie its parent has not reaped).
shelltest_ended() {
  local state
  state=$(sed -n 's/^.*) \(.\).*$/\1/p' "/proc/$1/stat" 2>/dev/null) || true
  [ -z "$state" ] || [ "$state" = Z ]
}

shelltest_cleanup() {
  local owned deadline=$((SECONDS + 10))
  for owned in "${shelltest_owned[@]}"; do
    kill -TERM -- "$owned" 2>/dev/null || true
  done
  for owned in "${shelltest_owned[@]}"; do
    wait_until $((deadline - SECONDS)) shelltest_ended "${owned#-}" || kill -KILL -- "$owned" 2>/dev/null || true
    wait "${owned#-}" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap shelltest_cleanup EXIT
