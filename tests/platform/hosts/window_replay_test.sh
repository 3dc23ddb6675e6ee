#!/usr/bin/env bash
# A prepared lesson in the window host, on an Xvfb server of its own: a
# teacher types trigkurv's F6 with chosen coefficients into a window that
# records it (MATHDEMO_RECORD); the recording, replayed headless, gives the
# screen the window showed (PrtSc's PNG is that dump). The same recording
# replayed step by step in a window marks the replay in the title, needs one
# F12 a recorded key (the mark stays until the last one) and then shows the
# same screen, with the keyboard the class's again.
#
#   window_replay_test.sh BIN_DIR
#
# Exits with 77 (skipped) when Xvfb, xdotool or xprop is missing.
set -euo pipefail
bin_dir=$(cd "$1" && pwd)

source "$(dirname "$0")/../../support/shelltest.sh"
require_tools Xvfb xdotool xprop cmp python3
fail_details() { [ ! -f "$work/stderr" ] || cat "$work/stderr"; }

start_xvfb
# A sanitizer build's windows keep SDL's D-Bus buffer at their end; its
# suppressions are the window tests' (the exit status is checked here).
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")/../../support" && pwd)/window.lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

title() { xprop -id "$window" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }
title_is() { [ "$(title)" = "$1" ]; }
one_file() { ls $1 2>/dev/null | head -n1; }

# The keys of a key script, one a line (waits and the adapter are none).
script_keys() {
  python3 - "$1" <<'PY'
import re, sys
text = open(sys.argv[1], encoding='utf-8').read()
for token in re.findall(r'\{Adapter [^}]*\}|\{Wait \d+\}|\{\{|\{[^}]*\}|[^\r\n]', text):
    if not token.startswith(('{Adapter ', '{Wait ')):
        print(token)
PY
}

# Starts trigkurv in a window, in the folder "start-NAME", with the settings given.
start_window() {
  local name=$1
  shift
  start="$work/start-$name"
  mkdir -p "$start"
  (cd "$start" && exec env MATHDEMO_HOST=window SDL_AUDIODRIVER=dummy "$@" "$bin_dir/trigkurv" 2>"$work/stderr") &
  program_pid=$!
  owns "$program_pid"
  wait_until 60 xdotool search --pid "$program_pid" >/dev/null || fail "$name: no window"
  window=$(xdotool search --pid "$program_pid" | head -n1)
}

# PrtSc until the PNG it saves is $reference (the program may not have drawn
# the last keys yet).
png_is_the_screen() {
  local png
  rm -f "$start"/trigkurv-*.png
  wait_until 60 title_is "$1" || return 1
  xdotool key --window "$window" Print
  wait_until 60 test -n "$(one_file "$start/trigkurv-*.png")" || return 1
  png=$(one_file "$start/trigkurv-*.png")
  cmp -s "$png" "$reference"
}

# Esc to the menu, F10 ends: the window may be gone before F10's release.
end_program() {
  xdotool key --window "$window" Escape
  xdotool key --window "$window" F10 2>/dev/null || true
}

# The screen a script gives, replayed headless.
headless_reference() {
  local status=0
  MATHDEMO_HOST=headless MATHDEMO_KEYS_FILE="$1" MATHDEMO_DUMP="$work/ref" "$bin_dir/trigkurv" >/dev/null 2>&1 ||
    status=$?
  [ "$status" = 124 ] || fail "the headless replay ended with $status, not at a key wait"
  reference="$work/ref-1.png"
}

# 1. The teacher types the lesson; the recording is written out as the
#    program waits, under a temporary name beside the file.
recording="$work/lesson.keys"
typed=(x F6 2 Return 1 Return 3 0 Return)
for _ in $(seq 30); do typed+=(space); done
start_window record MATHDEMO_RECORD="$recording"
wait_until 60 title_is trigkurv || fail "record: the title is '$(title)'"
xdotool key --window "$window" --delay 60 "${typed[@]}"
partial() { one_file "$recording.*"; }
all_recorded() { [ -n "$(partial)" ] && [ "$(script_keys "$(partial)" | wc -l)" = "${#typed[@]}" ]; }
wait_until 60 all_recorded || fail "the recording has $(script_keys "$(partial)" | wc -l) of ${#typed[@]} keys"
[ ! -e "$recording" ] || fail "the recording has its name before the run ends"
cp "$(partial)" "$work/lesson-so-far.keys"
head -c 14 "$work/lesson-so-far.keys" | grep -qx '{Adapter vga}' || fail "the recording does not name the adapter first"
headless_reference "$work/lesson-so-far.keys"
wait_until 60 png_is_the_screen trigkurv || fail "record: the window does not show what the headless replay dumps"
end_program
wait_until 60 shelltest_ended "$program_pid" || fail "record: trigkurv did not end"
wait "$program_pid" || fail "record: trigkurv ended with $?"
[ -f "$recording" ] || fail "no recording at $recording"
[ -z "$(partial)" ] || fail "the temporary file is left: $(partial)"
[ "$(script_keys "$recording" | tail -n 2 | tr '\n' ' ')" = "{Esc} {F10} " ] || fail "the recording does not end with Esc, F10"

# 2. The recording without its end, replayed step by step.
python3 - "$recording" "$work/lesson-steps.keys" <<'PY'
import re, sys
text = open(sys.argv[1], encoding='utf-8').read()
open(sys.argv[2], 'w', encoding='utf-8').write(re.sub(r'(\{Wait \d+\})?\{Esc\}(\{Wait \d+\})?\{F10\}\s*$', '', text))
PY
cmp -s <(script_keys "$work/lesson-steps.keys") <(script_keys "$work/lesson-so-far.keys") || fail "the cut recording differs"
mark="trigkurv - ▶ Wiedergabe Schritt für Schritt (F12: nächster Schritt, andere Taste: übernehmen)"
start_window step MATHDEMO_KEYS_FILE="$work/lesson-steps.keys" MATHDEMO_REPLAY=step
wait_until 60 title_is "$mark" || fail "step: the title is '$(title)'"
# One F12 a key: with one key left the replay still runs, and the window
# shows the screen before that key.
python3 - "$work/lesson-steps.keys" "$work/lesson-but-one.keys" <<'PY'
import re, sys
text = open(sys.argv[1], encoding='utf-8').read()
open(sys.argv[2], 'w', encoding='utf-8').write(re.sub(r'(\{Wait \d+\})?\{Space\}\s*$', '', text))
PY
presses=()
for _ in $(seq $((${#typed[@]} - 1))); do presses+=(F12); done
xdotool key --window "$window" --delay 80 "${presses[@]}"
headless_reference "$work/lesson-but-one.keys"
wait_until 60 png_is_the_screen "$mark" || fail "step: the window does not show the screen before the last key"
headless_reference "$work/lesson-steps.keys"
xdotool key --window "$window" F12
wait_until 60 title_is trigkurv || fail "step: the title is '$(title)' after the last F12"
wait_until 60 png_is_the_screen trigkurv || fail "step: the window does not show what the headless replay dumps"
# The keyboard is the class's again: Esc and F10 end the program.
end_program
wait_until 60 shelltest_ended "$program_pid" || fail "step: trigkurv did not end after Esc, F10"
echo "PASS"
