#!/usr/bin/env python3
# How long countloop takes on the terminal host from its start to its first
# prompt, as ratios against the start on an 80x25 terminal measured in the
# same run:
#   - on a pseudo-terminal of 80x24 that answers nothing (the terminal is
#     asked to grow and given its whole moment for it: the most a start can
#     wait), and of 80x24 that answers the request for its device attributes
#     as a terminal does (the wait ends with the answer);
#   - on 80x25 with DISPLAY naming the X server of this session (when one is
#     named), which MATHDEMO_HOST=terminal must not probe;
#   - in a real xterm on an Xvfb server of its own (where Xvfb, xterm and
#     strace are there), opened at 80x24 (the size it keeps) and at 80x25:
#     from the program's exec to its write of the first prompt, as strace
#     stamps them.
# Medians of RUNS starts each.
#   bench/scripted/terminal_start.py [BUILD_DIR] [RUNS]
import fcntl
import os
import pty
import re
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

build = sys.argv[1] if len(sys.argv) > 1 else "build/default"
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
program = os.path.abspath(os.path.join(build, "bin", "countloop"))
if not os.access(program, os.X_OK):
    sys.exit(f"no {program}: build first")

DEVICE_ATTRIBUTES_REQUEST = b"\x1b[c"
DEVICE_ATTRIBUTES_ANSWER = b"\x1b[?64;1;2;6;22c"  # as xterm answers


def start_seconds(columns, rows, display=None, answer=False):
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
    answered = False
    while b"Anfangswert" not in out:
        ready, _, _ = select.select([fd], [], [], 10)
        if not ready:
            break
        try:
            out += os.read(fd, 65536)
        except OSError:
            break
        if answer and not answered and DEVICE_ATTRIBUTES_REQUEST in out:
            os.write(fd, DEVICE_ATTRIBUTES_ANSWER)
            answered = True
    seconds = time.monotonic() - start
    os.kill(pid, signal.SIGTERM)
    os.waitpid(pid, 0)
    os.close(fd)
    if b"Anfangswert" not in out:
        sys.exit(f"countloop did not start on {columns}x{rows}")
    return seconds


def median(measure, *args, **kwargs):
    return statistics.median(measure(*args, **kwargs) for _ in range(runs))


def report(name, seconds, peer):
    print(f"{name:34} {seconds * 1000:7.1f} ms  ratio {seconds / peer:.2f}")


peer = median(start_seconds, 80, 25)
print(f"starts: {runs} each (medians)")
print(f"{'pty 80x25:':34} {peer * 1000:7.1f} ms")
report("pty 80x24, no answer:", median(start_seconds, 80, 24), peer)
report("pty 80x24, answers as a terminal:", median(start_seconds, 80, 24, answer=True), peer)
display = os.environ.get("DISPLAY")
if display:
    report(f"pty 80x25, DISPLAY={display}:", median(start_seconds, 80, 25, display), peer)


# The real xterm: strace stamps the program's exec and its writes; the start
# ends with the write that holds the first prompt.
def xterm_start_seconds(work, rows):
    log = os.path.join(work, f"strace-{rows}")
    done = os.path.join(work, f"done-{rows}")
    for path in (log, done):
        if os.path.exists(path):
            os.remove(path)
    inside = (
        f"MATHDEMO_HOST=terminal strace -ttt -s 65536 -e trace=execve,write -e signal=none -o {log} {program} 2>/dev/null;"
        f" touch {done}"
    )
    env = dict(os.environ, TERM="xterm", LANG="C.UTF-8")
    env.pop("COLORTERM", None)
    xterm = subprocess.Popen(["xterm", "-geometry", f"80x{rows}", "-e", "sh", "-c", inside], env=env)
    deadline = time.monotonic() + 30
    text = ""
    while "Anfangswert" not in text and time.monotonic() < deadline:
        time.sleep(0.02)
        if os.path.exists(log):
            with open(log, errors="replace") as f:
                text = f.read()
    xterm.send_signal(signal.SIGTERM)
    xterm.wait()
    stamps = [line for line in text.splitlines() if "execve(" in line or "Anfangswert" in line]
    if len(stamps) < 2 or "Anfangswert" not in stamps[-1]:
        sys.exit(f"countloop did not start in xterm at 80x{rows}:\n{text[-2000:]}")
    first = float(stamps[0].split()[0])
    prompt = float(next(line for line in stamps if "Anfangswert" in line).split()[0])
    return prompt - first


tools = [shutil.which(name) for name in ("Xvfb", "xterm", "strace")]
if all(tools):
    work = tempfile.mkdtemp(prefix="terminal-start-")
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-screen", "0", "1280x1024x24"],
        pass_fds=[write_end],
        stderr=subprocess.DEVNULL,
    )
    os.close(write_end)
    number = os.read(read_end, 16).decode().strip()
    os.environ["DISPLAY"] = f":{number}"
    try:
        xterm_peer = median(xterm_start_seconds, work, 25)
        print(f"{'xterm 80x25 (strace):':34} {xterm_peer * 1000:7.1f} ms")
        report("xterm 80x24 (strace):", median(xterm_start_seconds, work, 24), xterm_peer)
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work)
else:
    print("xterm: skipped (Xvfb, xterm or strace missing)")
