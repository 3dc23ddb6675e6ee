#!/usr/bin/env bash
# PrtSc and Shift+PrtSc in the window host, on an Xvfb server of its own:
# pistab is started from a folder of the test's, PrtSc must save
# pistab-DATE-TIME.png there (the screen as the headless host dumps it) and
# Shift+PrtSc pistab-DATE-TIME.pdf (one A4 landscape page, black on white,
# its text the screen's); the window title names each file with its full path
# and is the program's name again two seconds later. The same for a graphics
# screen of trigkurv.
#
#   window_save_test.sh BIN_DIR
#
# Exits with 77 (skipped) when Xvfb, xdotool, xprop or the poppler tools are missing.
set -euo pipefail
bin_dir=$(cd "$1" && pwd)

source "$(dirname "$0")/../../support/shelltest.sh"
require_tools Xvfb xdotool xprop pdfinfo pdftotext pdftoppm cmp python3
fail_details() { [ ! -f "$work/stderr" ] || cat "$work/stderr"; }

start_xvfb

title() { xprop -id "$window" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }
one_file() { ls "$start"/$1 2>/dev/null | head -n1; }
title_names() { [ "$(title)" = "$1 - gespeichert: $2" ]; }
# The file the title names as saved, once it names a PROGRAM-*.EXT in the start folder.
saved_file() { # saved_file PROGRAM EXT
  local t
  t=$(title)
  [[ "$t" == "$1 - gespeichert: $start/$1-"*".$2" ]] && echo "${t#"$1 - gespeichert: "}"
}
title_is() { [ "$(title)" = "$1" ]; }

# Starts PROGRAM with the window host in the folder "start" and types KEYS
# (xdotool names) once its window has its title; the program takes them in
# order, as they come.
start_program() {
  local program=$1
  shift
  start="$work/start-$program"
  mkdir -p "$start"
  (cd "$start" && exec env MATHDEMO_HOST=window SDL_AUDIODRIVER=dummy "$bin_dir/$program" 2>"$work/stderr") &
  program_pid=$!
  owns "$program_pid"
  wait_until 60 xdotool search --pid "$program_pid" >/dev/null || fail "$program: no window"
  window=$(xdotool search --pid "$program_pid" | head -n1)
  wait_until 60 title_is "$program" || fail "$program: the window title is '$(title)'"
  local key
  for key in "$@"; do
    xdotool key --window "$window" "$key"
  done
}

# The share of white and black pixels of a PDF page rendered without anti-aliasing, as "WHITE BLACK" in per cent.
paper_and_ink() {
  pdftoppm -r 30 -aa no -aaVector no -gray "$1" "$work/page"
  python3 - "$work"/page*.pgm <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
magic, width, height, depth, rest = data.split(maxsplit=4) # P5 W H 255, one blank, the bytes
pixels = data[len(data) - int(width) * int(height):]
white = sum(1 for p in pixels if p == 255)
black = sum(1 for p in pixels if p < 64)
print(100 * white // len(pixels), 100 * black // len(pixels))
PY
  rm -f "$work"/page*.pgm
}

# PrtSc once: the PNG it saves, named in the title, must be the screen as the
# headless host dumps it. Until the program has drawn what the keys ask for,
# it is an earlier screen: that one is removed, and once the title is the
# program's again the caller presses PrtSc anew.
png_is_the_screen() {
  local program=$1 png
  xdotool key --window "$window" Print
  wait_until 60 test -n "$(one_file "$program-*.png")" || fail "$program: PrtSc saved no PNG in $start"
  png=$(one_file "$program-*.png")
  [[ "$(basename "$png")" =~ ^$program-[0-9]{8}-[0-9]{6}\.png$ ]] || fail "$program: PNG named $png"
  wait_until 60 title_names "$program" "$png" || fail "$program: the title is '$(title)', not the PNG's path"
  cmp -s "$png" "$reference" && return 0
  rm -f "$png"
  wait_until 60 title_is "$program" || fail "$program: the title still says '$(title)'"
  return 1
}

check_saves() {
  local program=$1 text=$2
  wait_until 60 png_is_the_screen "$program" || fail "$program: the PNG is not the screen as the headless host dumps it"

  # The program's thread writes the PDF; the title names it once it is written.
  xdotool key --window "$window" shift+Print
  wait_until 60 saved_file "$program" pdf >/dev/null || fail "$program: the title is '$(title)', not a PDF's path"
  local pdf
  pdf=$(saved_file "$program" pdf)
  [ "$pdf" = "$(one_file "$program-*.pdf")" ] || fail "$program: Shift+PrtSc saved no $pdf"
  pdfinfo "$pdf" | grep -q '^Pages: *1$' || fail "$program: not one page"
  pdfinfo "$pdf" | grep -q '^Page size: *841.89 x 595.276 pts (A4)' || fail "$program: not A4 landscape"
  [ -z "$text" ] || pdftotext "$pdf" - | grep -q "$text" || fail "$program: '$text' is not in the PDF"
  read -r white black < <(paper_and_ink "$pdf")
  [ "$white" -ge 50 ] && [ $((white + black)) -ge 97 ] && [ "$black" -ge 1 ] || fail "$program: not black on white ($white% white, $black% black)"
  wait_until 60 title_is "$program" || fail "$program: the title still says '$(title)'"
  [ "$(ls "$work" | grep -c "^$program-")" = 0 ] || fail "$program: a file outside the start folder"
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null || true
}

headless_png() {
  local program=$1 keys=$2
  MATHDEMO_HOST=headless MATHDEMO_KEYS="$keys" MATHDEMO_DUMP="$work/ref-$program" "$bin_dir/$program" >/dev/null 2>&1 || true
  reference="$work/ref-$program-1.png"
}

headless_png pistab '{Snap}{Esc}'
start_program pistab
check_saves pistab "STABILE VERSION"

headless_png trigkurv 'x{F1}{Snap}{Esc}{F10}'
start_program trigkurv x F1
check_saves trigkurv ""
echo "PASS"
