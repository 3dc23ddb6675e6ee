#!/usr/bin/env bash
# real6-eval at the edges of its input and output: an output that cannot be
# written (a full disk) gives a message and status 1; a reader that closes the
# pipe ends it quietly with SIGPIPE, also where SIGPIPE was ignored when it
# started; a line that spans many of its input blocks is answered whole, with
# the lines around it.
#
#   real6_eval_output_test.sh TOOL
set -uo pipefail
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A full disk.
printf 'add 1 2\n' | "$tool" >/dev/full 2>"$work/err"
status=$?
[ "$status" = 1 ] || fail "/dev/full: status $status, not 1"
grep -q '^real6-eval: Die Ausgabe lässt sich nicht schreiben: ' "$work/err" || fail "/dev/full: message '$(cat "$work/err")'"

# A reader that stops after the first line, with SIGPIPE as the shell leaves
# it and ignored (the ignored setting is inherited through exec).
yes 'add 1 2' | head -n 200000 >"$work/lines"
for pipe in default ignored; do
  if [ "$pipe" = ignored ]; then
    (trap '' PIPE; exec "$tool" <"$work/lines" 2>"$work/err") | head -n 1 >"$work/first"
  else
    "$tool" <"$work/lines" 2>"$work/err" | head -n 1 >"$work/first"
  fi
  status=${PIPESTATUS[0]}
  [ "$status" = 141 ] || fail "closed pipe, SIGPIPE $pipe: status $status, not 141 (SIGPIPE)"
  [ -s "$work/err" ] && fail "closed pipe, SIGPIPE $pipe: message '$(cat "$work/err")'"
  [ "$(cat "$work/first")" = "0082 0000 4000  3.0000000000E+00" ] || fail "closed pipe: first line '$(cat "$work/first")'"
done

# A line of 1 MiB (16 input blocks) between two short ones, the last without a line end.
{
  printf 'add 1 2\nparse '
  head -c 1048576 /dev/zero | tr '\0' '1'
  printf 'x\r\nadd 1 2'
} | "$tool" >"$work/out"
status=$?
[ "$status" = 0 ] || fail "long line: status $status"
expected="0082 0000 4000  3.0000000000E+00
fail
0082 0000 4000  3.0000000000E+00"
[ "$(cat "$work/out")" = "$expected" ] || fail "long line: answers '$(head -c 300 "$work/out")'"
echo "real6-eval: full disk, closed pipe and a long line as expected"
