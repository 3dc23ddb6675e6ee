# Sourced by the shell tests that need an X server of their own. Expects
# $work (a folder of the test's) and a function fail MESSAGE.
#   wait_until SECONDS COMMAND...   waits for COMMAND to succeed, 0.1 s apart
#   start_xvfb                      Xvfb on a display number it picks itself;
#                                   sets xvfb_pid and exports DISPLAY

wait_until() {
  local seconds=$1 i
  shift
  for i in $(seq $((seconds * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

start_xvfb() {
  exec 3>"$work/display"
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  wait_until 30 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n1 "$work/display")"
}
