#!/usr/bin/env bash
# Ctrl+S and Ctrl+P in the window host under a window manager that keeps
# PrtSc for itself, as desktops bind it to their screenshot tool: openbox on
# an Xvfb server of the test's own, with a key binding for Print. PrtSc then
# never reaches the window; Ctrl+S saves pistab-DATE-TIME.png (the screen as
# the headless host dumps it) and Ctrl+P pistab-DATE-TIME.pdf. With
# MATHDEMO_HANDOUT=1 and MATHDEMO_PALETTE=mono the PDF is a worksheet in black
# ink only, with the program's title and the name line. A folder that cannot
# be written (a read-only mount, where the test may make one) gets a German
# message in the title.
#
#   window_savekeys_test.sh BIN_DIR
#
# Exits with 77 (skipped) when Xvfb, openbox, xdotool, xprop, xmessage or the
# poppler tools are missing.
set -euo pipefail
bin_dir=$(cd "$1" && pwd)

source "$(dirname "$0")/../../support/shelltest.sh"
require_tools Xvfb openbox xdotool xprop xmessage pdfinfo pdftotext pdftoppm cmp python3
fail_details() { [ ! -f "$work/stderr" ] || cat "$work/stderr"; }
readonly_mount=
# The mount may stay busy a moment after the program in it has ended (a
# sanitizer's helper that it started may still stand in it): tried again, and
# detached at last, so that the folder can go.
unmount_readonly() {
  [ -n "$readonly_mount" ] || return 0
  wait_until 10 umount "$readonly_mount" 2>/dev/null || umount -l "$readonly_mount" 2>/dev/null || true
}

start_xvfb

# openbox with PrtSc bound to a command of the desktop's.
cat >"$work/rc.xml" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <keyboard>
    <keybind key="Print">
      <action name="Execute"><command>touch $work/desktop-took-print</command></action>
    </keybind>
  </keyboard>
</openbox_config>
EOF
openbox --config-file "$work/rc.xml" >"$work/openbox.log" 2>&1 &
owns $!
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_until 30 wm_running || fail "openbox did not start: $(cat "$work/openbox.log")"
# openbox leaves unanswered a request to map that comes just after it says
# it is there: a window of the test's own is framed first, asked again
# until it is.
framed() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; }
probe_framed=
for attempt in 1 2 3 4 5; do
  xmessage -name frameprobe "probe" &
  probe_pid=$!
  owns "$probe_pid"
  if wait_until 10 xdotool search --classname frameprobe >/dev/null; then
    probe_window=$(xdotool search --classname frameprobe | head -n1)
    if wait_until 3 framed "$probe_window"; then probe_framed=1; fi
  fi
  kill "$probe_pid" 2>/dev/null; wait "$probe_pid" 2>/dev/null || true
  [ -n "$probe_framed" ] && break
done
[ -n "$probe_framed" ] || fail "openbox does not put windows in frames"

title() { xprop -id "$window" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }
title_is() { [ "$(title)" = "$1" ]; }
title_starts() { [[ "$(title)" == "$1"* ]]; }
saved_file() { # saved_file PROGRAM EXT: the file the title names as saved
  local t
  t=$(title)
  [[ "$t" == "$1 - gespeichert: $start/$1-"*".$2" ]] && echo "${t#"$1 - gespeichert: "}"
}
focused() { [ "$(xdotool getwindowfocus)" = "$window" ]; }

# Starts PROGRAM with the window host in FOLDER and the settings given, and
# waits until its window has the keyboard.
start_program() { # start_program PROGRAM FOLDER [VAR=VALUE...]
  local program=$1
  start=$2
  shift 2
  mkdir -p "$start"
  (cd "$start" && exec env MATHDEMO_HOST=window SDL_AUDIODRIVER=dummy "$@" "$bin_dir/$program" 2>"$work/stderr") &
  program_pid=$!
  owns "$program_pid"
  wait_until 60 xdotool search --pid "$program_pid" >/dev/null || fail "$program: no window"
  window=$(xdotool search --pid "$program_pid" | head -n1)
  wait_until 60 title_is "$program" || fail "$program: the window title is '$(title)'"
  xdotool windowactivate "$window" 2>/dev/null || true
  wait_until 30 focused || fail "$program: the window does not get the keyboard"
}
stop_program() {
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null || true
}

# The share of pixels that are neither white nor black on a page rendered
# without anti-aliasing, in per cent, and whether any ink is there.
coloured_and_ink() {
  pdftoppm -r 30 -aa no -aaVector no "$1" "$work/page"
  python3 - "$work"/page*.ppm <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
magic, width, height, depth, rest = data.split(maxsplit=4)
pixels = data[len(data) - int(width) * int(height) * 3:]
triples = [pixels[i:i + 3] for i in range(0, len(pixels), 3)]
coloured = sum(1 for t in triples if t not in (b'\xff\xff\xff', b'\x00\x00\x00'))
black = sum(1 for t in triples if t == b'\x00\x00\x00')
print(100 * coloured // len(triples), black)
PY
  rm -f "$work"/page*.ppm
}

MATHDEMO_HOST=headless MATHDEMO_KEYS='{Snap}{Esc}' MATHDEMO_DUMP="$work/ref" "$bin_dir/pistab" >/dev/null 2>&1 || true
reference="$work/ref-1.png"

# PrtSc goes to the desktop; Ctrl+S and Ctrl+P to the window.
start_program pistab "$work/start"
xdotool key Print
wait_until 30 test -e "$work/desktop-took-print" || fail "openbox did not take PrtSc"
xdotool key ctrl+s
wait_until 60 saved_file pistab png >/dev/null || fail "Ctrl+S: the title is '$(title)', not a PNG's path"
png=$(saved_file pistab png)
[ "$(ls "$start" | grep -c '\.png$')" = 1 ] || fail "PrtSc reached the window after all: $(ls "$start")"
cmp -s "$png" "$reference" || fail "Ctrl+S: the PNG is not the screen as the headless host dumps it"
wait_until 60 title_is pistab || fail "the title still says '$(title)'"
xdotool key ctrl+p
wait_until 60 saved_file pistab pdf >/dev/null || fail "Ctrl+P: the title is '$(title)', not a PDF's path"
pdf=$(saved_file pistab pdf)
pdfinfo "$pdf" | grep -q '^Page size: *841.89 x 595.276 pts (A4)' || fail "Ctrl+P: not A4 landscape"
pdftotext "$pdf" - | grep -q "STABILE VERSION" || fail "Ctrl+P: the screen's text is not in the PDF"
stop_program

# A worksheet in black ink only.
start_program pistab "$work/sheet" MATHDEMO_HANDOUT=1 MATHDEMO_PALETTE=mono
xdotool key ctrl+p
wait_until 60 saved_file pistab pdf >/dev/null || fail "worksheet: the title is '$(title)', not a PDF's path"
sheet=$(saved_file pistab pdf)
text=$(pdftotext -layout "$sheet" -)
grep -q "π aus Vielecken, stabil" <<<"$text" || fail "worksheet: no title from the catalogue: $text"
grep -q "Name: .*Klasse: .*Datum: " <<<"$text" || fail "worksheet: no name line: $text"
read -r coloured black < <(coloured_and_ink "$sheet")
[ "$coloured" = 0 ] && [ "$black" -gt 0 ] || fail "worksheet: not black ink only ($coloured% neither black nor white)"
stop_program

# A folder on a read-only disk: the reason in German.
mkdir -p "$work/readonly"
if mount -t tmpfs -o ro,size=64k tmpfs "$work/readonly" 2>/dev/null; then
  readonly_mount="$work/readonly"
  trap 'unmount_readonly; shelltest_cleanup' EXIT
  start_program pistab "$work/readonly"
  xdotool key ctrl+s
  wait_until 60 title_starts "pistab - nicht gespeichert: das Dateisystem ist nur lesbar" ||
    fail "read-only folder: the title is '$(title)'"
  grep -q "Bild nicht gespeichert: .*nur lesbar" "$work/stderr" || fail "read-only folder: stderr says $(cat "$work/stderr")"
  stop_program
  unmount_readonly
  readonly_mount=
else
  echo "note: no read-only mount here; the German message is not tried"
fi
echo "PASS"
