#!/usr/bin/env bash
# gate.sh [FOLDER] : a newcomer's first commands, on a fresh clone of this
# checkout's last commit, before anything else is built there:
#   1. ./run on a desktop (Xvfb with openbox): the menu opens in a window, 4 and
#      Enter open trigkurv in a window of its own, F10 and Esc end both;
#   2. ./run package writes the .deb, and apt can install it (simulated);
#   3. the README's headless countloop run shows a page of values;
#   4. ./run web --zip writes the zip, ./run web serves the site.
# FOLDER (default: a new temporary folder) receives the clone and keeps it, so
# that what follows (.ci/run: ./test) reuses its build trees. The build
# packages are left for ./run to install, as on a newcomer's machine; the
# gate installs only its own tools (an X server, a window manager, xdotool).
set -euo pipefail
source_tree=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
source "$source_tree/tools/deps.sh"

clone=${1:-$(mktemp -d "${TMPDIR:-/tmp}/mathdemos-firstrun-XXXXXX")/mathdemos}
if [ -n "$(git -C "$source_tree" status --porcelain --untracked-files=no)" ]; then
  echo "(the gate tries the last commit; the checkout's uncommitted changes are not in it)" >&2
fi
git clone -q "$source_tree" "$clone"
cd "$clone"

source "$source_tree/tests/support/shelltest.sh"
fail_details() {
  local log
  for log in "$work"/*.log; do
    [ ! -s "$log" ] || { echo "--- $(basename "$log"):"; tail -n 40 "$log"; }
  done
}
started=$SECONDS
step() { echo "== first run: $* (at $((SECONDS - started)) s)"; }

# --- 1. ./run on a desktop -----------------------------------------------------
step "./run on a desktop"
mathdemos_require $MATHDEMOS_FIRSTRUN_PACKAGES
start_xvfb
openbox >"$work/openbox.log" 2>&1 &
owns $!
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_until 30 wm_running || fail "openbox did not start"

# The window of PROGRAM, once it is mapped (its title is the program's name).
window_of() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }
has_window() { [ -n "$(window_of "$1")" ]; }
wait_for_window() { # wait_for_window PROGRAM SECONDS
  wait_until "$2" has_window "$1" || fail "no window of $1 after $2 s"
  window=$(window_of "$1")
}

# The first ./run builds the launcher and the programs: minutes on a small
# machine. It runs in a process group of its own, so that the cleanup ends
# the program the launcher started too.
setsid ./run >"$work/run.log" 2>&1 &
run_pid=$!
owns -$run_pid
wait_for_window mathdemos 1800
echo "   the menu is in a window (after $((SECONDS - started)) s)"
# A key that closes the window it was sent to (the menu's Enter, trigkurv's
# F10, the menu's Esc) may leave xdotool without a window for the key's release.
press() { xdotool key --window "$window" "$1" 2>>"$work/xdotool.log" || true; }
press 4
press Return
wait_for_window trigkurv 60
echo "   trigkurv is in a window"
# trigkurv reads no keys while it fills its sine table, and its introduction
# takes any key: F10, and again while the menu of mathdemos is not back a
# second later.
menu_back() { has_window mathdemos || { window=$(window_of trigkurv) && press F10 && wait_until 1 has_window mathdemos; }; }
wait_until 60 menu_back || fail "F10 did not end trigkurv"
window=$(window_of mathdemos)
press Escape # ends the menu
run_ended() { ! kill -0 "$run_pid" 2>/dev/null; }
wait_until 30 run_ended || fail "./run did not end after Esc"
status=0
wait "$run_pid" || status=$?
[ "$status" = 0 ] || fail "./run ended with status $status"

# --- 2. ./run package ------------------------------------------------------------
step "./run package"
./run package >"$work/package.log" 2>&1 || fail "./run package failed"
deb=$(tail -n1 "$work/package.log")
[ -f "$deb" ] || fail "./run package printed '$deb', which is no file"
[ "$deb" = "$clone/build/package/$(basename "$deb")" ] || fail "./run package printed '$deb', not its full path"
apt-get install --simulate "./build/package/$(basename "$deb")" >"$work/apt.log" 2>&1 ||
  fail "apt cannot install the package"
echo "   $deb"

# --- 3. a headless run ---------------------------------------------------------------
step "./run countloop, headless"
MATHDEMO_HOST=headless MATHDEMO_KEYS='0{Enter}1{Enter}0.1{Enter}{Snap}{Esc}' MATHDEMO_DUMP="$work/cl" \
  ./run countloop >"$work/countloop.log" 2>&1 || fail "the headless countloop run failed"
grep -q 'x =  1.0000000000E+00' "$work/cl-1.txt" || fail "countloop's first page has no x = 1.0000000000E+00"

# --- 4. the web site -------------------------------------------------------------------
step "./run web"
./run web --zip >"$work/zip.log" 2>&1 || fail "./run web --zip failed"
zip=$(tail -n1 "$work/zip.log")
[ -f "$zip" ] || fail "./run web --zip printed '$zip', which is no file"
./run web 18080 >"$work/web.log" 2>&1 &
web_pid=$!
owns $web_pid
address() { sed -n 's|.*\(http://127\.0\.0\.1:[0-9]*/\).*|\1|p' "$work/web.log" | head -n1; }
has_address() { [ -n "$(address)" ]; }
wait_until 300 has_address || fail "./run web printed no address"
python3 - "$(address)" <<'PY' || fail "the site does not answer"
import sys, urllib.request
for page in ("index.html", "countloop.html", "trigkurv.html"):
    with urllib.request.urlopen(sys.argv[1] + page, timeout=30) as reply:
        assert reply.status == 200 and b"<html" in reply.read().lower(), page
PY
kill "$web_pid"

step "passed"
