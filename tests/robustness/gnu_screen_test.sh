#!/usr/bin/env bash
# countloop in GNU screen with its defaults (no alternate screen), in a tmux
# server of the test's own that shows screen's window: after the program's
# end the window must be in the terminal's own colours, not left black with
# the program's last screen; after a runtime error the kept screen and the
# message stand there.
#
#   gnu_screen_test.sh BIN_DIR
#
# Exits with 77 (skipped) when tmux or screen is missing.
set -euo pipefail
bin_dir=$1

for tool in tmux screen stty; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is missing"; exit 77; }
done

work=$(mktemp -d)
socket=
cleanup() {
  [ -n "$socket" ] && tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  echo "screen's window:" >&2
  tmux -L "$socket" capture-pane -t run -p -e 2>/dev/null | cat -v >&2 || true
  exit 1
}
# Runs "$@" until it succeeds, at most $1 seconds.
wait_until() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}
window() { tmux -L "$socket" capture-pane -t run -p -e; }
shows() { window | grep -q -- "$1"; }
keys() { tmux -L "$socket" send-keys -t run "$@"; }

for ending in normal error; do
  rm -f "$work/tty" "$work/status"
  cat >"$work/inside.sh" <<INSIDE
tty >"$work/tty"
printf 'a line of the shell\n'
MATHDEMO_HOST=terminal "$bin_dir/countloop" 2>"$work/stderr"
echo \$? >"$work/status"
sleep 60
INSIDE
  [ -n "$socket" ] && tmux -L "$socket" kill-server 2>/dev/null || true
  socket="mathdemos-screen-$$-$ending" # a server of its own for each run
  # screenrc /dev/null: screen's own defaults, whatever the machine's file says.
  tmux -L "$socket" -f /dev/null new-session -d -s run -x 80 -y 25 \
    "env -u TMUX -u STY TERM=xterm screen -c /dev/null -q sh $work/inside.sh"
  wait_until 30 test -s "$work/tty" || fail "the shell in screen did not start"
  raw() { stty -F "$(cat "$work/tty")" -a | grep -q -- '-icanon'; }
  wait_until 30 raw || fail "countloop did not start: $(cat "$work/stderr" 2>/dev/null)"
  wait_until 30 shows Anfangswert || fail "no first prompt"
  if [ "$ending" = normal ]; then
    keys 0 Enter 1 Enter 0.1 Enter
    wait_until 30 shows Ausstieg || fail "no page break"
    keys Escape
  else
    keys 1E38 Enter 0 Enter 1E38 Enter
  fi
  wait_until 30 test -s "$work/status" || fail "countloop did not end ($ending)"
  if [ "$ending" = normal ]; then
    [ "$(cat "$work/status")" = 0 ] || fail "status $(cat "$work/status")"
    # tmux writes a colour only where a cell has one that is not the default;
    # screen may still be drawing the end when the status is there.
    clean() { ! window | grep -q -e Demonstration -e $'\x1b\\['; }
    wait_until 10 clean || fail "the program's screen or its colours stay after its end"
  else
    [ "$(cat "$work/status")" = 205 ] || fail "status $(cat "$work/status")"
    wait_until 30 shows 'Runtime error 205 at 0001:0000.' || fail "no message after the runtime error"
    shows 'Anfangswert : 1E38' || fail "the kept screen is missing"
    # Below the kept screen and its message: the terminal's own colours.
    kept_only() {
      local in_colour last_kept
      in_colour=$(window | grep -c $'\x1b\\[' || true)
      last_kept=$(window | grep -n 'Runtime error' | cut -d: -f1)
      [ "$in_colour" -le "$last_kept" ]
    }
    wait_until 10 kept_only || fail "rows in colour below the kept screen"
  fi
done
echo "countloop in GNU screen: the window is clean after its end, the kept screen after an error"
