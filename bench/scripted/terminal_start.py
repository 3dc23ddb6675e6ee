#!/usr/bin/env python3
# How long countloop takes on the terminal host from its start to its first
# prompt on a pseudo-terminal, as ratios against the start on an 80x25
# terminal measured in the same run:
#   - on 80x24, where the terminal is asked to grow and given a moment for it
#     (a terminal that does not grow costs that moment once per start);
#   - on 80x25 with DISPLAY naming the X server of this session (when one is
#     named), which MATHDEMO_HOST=terminal must not probe.
# Medians of RUNS starts each.
#   bench/scripted/terminal_start.py [BUILD_DIR] [RUNS]
import fcntl
import os
import pty
import select
import signal
import statistics
import struct
import sys
import termios
import time

build = sys.argv[1] if len(sys.argv) > 1 else "build/default"
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
program = os.path.join(build, "bin", "countloop")
if not os.access(program, os.X_OK):
    sys.exit(f"no {program}: build first")


def start_seconds(columns, rows, display):
    pid, fd = pty.fork()
    if pid == 0:
        os.environ.update(MATHDEMO_HOST="terminal", TERM="xterm", LANG="C.UTF-8")
        os.environ.pop("DISPLAY", None)
        if display:
            os.environ["DISPLAY"] = display
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
        os.execv(program, [program])
    start = time.monotonic()
    out = b""
    while b"Anfangswert" not in out:
        ready, _, _ = select.select([fd], [], [], 10)
        if not ready:
            break
        try:
            out += os.read(fd, 65536)
        except OSError:
            break
    seconds = time.monotonic() - start
    os.kill(pid, signal.SIGTERM)
    os.waitpid(pid, 0)
    os.close(fd)
    if b"Anfangswert" not in out:
        sys.exit(f"countloop did not start on {columns}x{rows}")
    return seconds


def median(columns, rows, display=None):
    return statistics.median(start_seconds(columns, rows, display) for _ in range(runs))


peer = median(80, 25)
print(f"starts: {runs} each (medians)")
print(f"80x25:              {peer * 1000:7.1f} ms")
short = median(80, 24)
print(f"80x24:              {short * 1000:7.1f} ms  ratio {short / peer:.1f}")
display = os.environ.get("DISPLAY")
if display:
    with_display = median(80, 25, display)
    print(f"80x25, DISPLAY={display}: {with_display * 1000:5.1f} ms  ratio {with_display / peer:.2f}")
