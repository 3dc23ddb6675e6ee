#!/usr/bin/env bash
# countloop in a real xterm at the size it opens with (80x24, where xterm does
# not honour the request to grow), on an Xvfb server of its own: the program
# must start, take the keys typed into the window, end with Esc at its page
# break with status 0 and leave the terminal's settings as they were.
#
#   xterm_test.sh BIN_DIR
#
# Exits with 77 (skipped) when Xvfb, xterm or xdotool is missing.
set -euo pipefail
bin_dir=$1

for tool in Xvfb xterm xdotool stty; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is missing"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid=
xterm_pid=
cleanup() {
  [ -n "$xterm_pid" ] && kill "$xterm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$(dirname "$0")/../support/xvfb.sh"

start_xvfb

# The shell in the xterm notes its terminal, its size and settings, runs the
# program, then notes its status and the settings after it.
cat >"$work/inside.sh" <<EOF
tty >"$work/tty"
stty size >"$work/size"
stty -g >"$work/before"
MATHDEMO_HOST=terminal "$bin_dir/countloop" 2>"$work/stderr"
status=\$?
stty -g >"$work/after"
echo \$status >"$work/status"
sleep 60
EOF
title="mathdemos-xterm-$$"
env -u COLORTERM TERM=xterm LANG=C.UTF-8 xterm -T "$title" -e sh "$work/inside.sh" &
xterm_pid=$!

window=$(xdotool search --sync --name "$title" | head -n1)
wait_until 30 test -s "$work/tty" || fail "the shell in the xterm did not start"
[ "$(cat "$work/size")" = "24 80" ] || fail "xterm opened with $(cat "$work/size") (rows columns), not 24 80"
# The program reads keys once it has put the terminal in raw mode.
raw() { stty -F "$(cat "$work/tty")" -a | grep -q -- '-icanon'; }
wait_until 30 raw || fail "the program did not start: $(cat "$work/stderr" 2>/dev/null)"

xdotool windowfocus --sync "$window"
xdotool type --delay 30 "0"; xdotool key Return
xdotool type --delay 30 "1"; xdotool key Return
xdotool type --delay 30 "0.1"; xdotool key Return
xdotool key Escape
wait_until 30 test -s "$work/status" || fail "countloop did not end after Esc"

[ "$(cat "$work/status")" = 0 ] || fail "status $(cat "$work/status"): $(cat "$work/stderr")"
if [ -s "$work/stderr" ]; then fail "standard error: $(cat "$work/stderr")"; fi
cmp -s "$work/before" "$work/after" || fail "terminal settings $(cat "$work/before") became $(cat "$work/after")"
echo "countloop ran in xterm at 80x24 and ended cleanly"
