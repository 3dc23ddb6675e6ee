# Sourced by the shell tests that need an X server of their own (through
# tests/support/shelltest.sh, or alone). Expects $work (a folder of the
# test's) and a function fail MESSAGE.
#   start_xvfb   Xvfb on a display number it picks itself; sets xvfb_pid,
#                exports DISPLAY, and with shelltest.sh the server ends with
#                the test
# and wait_until (tests/support/wait_until.sh).
source "$(dirname "${BASH_SOURCE[0]}")/wait_until.sh"

start_xvfb() {
  exec 3>"$work/display"
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  ! declare -F owns >/dev/null || owns "$xvfb_pid"
  wait_until 30 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n1 "$work/display")"
}
