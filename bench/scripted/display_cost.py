#!/usr/bin/env python3
# What the programs cost to start and to show, for one build or for two side
# by side (BUILD_DIR and a PEER_BUILD_DIR measured in the same run, e.g. the
# build of the main branch), with the peers each figure is held against:
#   start:  a headless pistab run ({Esc}) against /bin/true (and a bare C++
#           program linking libpng, when g++ is there), medians of RUNS runs,
#           wall and CPU time; the shared libraries the loader maps at start
#           (ldd) and the loader's own share (LD_DEBUG=statistics).
#   window: under an Xvfb server of its own (1280x1024), each program's window
#           made 1280x960, the CPU its process (all threads) and the X server
#           use over a stretch, in % of one core, and the program's wake-ups
#           a second (context switches): pistab idle on its text screen,
#           trigkurv idle on its graphics, trigkurv with Space pressed 25
#           times a second, linode's title and its menu (both wait for a key),
#           and as the peer of the Space run pistab given 25 keys a second
#           that change nothing (what delivering the keys costs: most of the
#           X server's share is xdotool's).
#   bench/scripted/display_cost.py [BUILD_DIR] [PEER_BUILD_DIR] [SECONDS] [RUNS]
# Needs Xvfb and xdotool for the window part (it is left out without them).
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

build = sys.argv[1] if len(sys.argv) > 1 else "build/default"
peer_build = sys.argv[2] if len(sys.argv) > 2 and sys.argv[2] != "-" else None
seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 10.0
runs = int(sys.argv[4]) if len(sys.argv) > 4 else 201
builds = [b for b in (build, peer_build) if b]
for b in builds:
    if not os.access(os.path.join(b, "bin", "pistab"), os.X_OK):
        sys.exit(f"no {b}/bin/pistab: build first")

HEADLESS = dict(os.environ, MATHDEMO_HOST="headless", MATHDEMO_KEYS="{Esc}")
HEADLESS.pop("MATHDEMO_DUMP", None)


def spawn_times(argv, env):
    """Wall and CPU seconds of one run, from its start to its end."""
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, env, file_actions=[(os.POSIX_SPAWN_OPEN, 1, "/dev/null", os.O_WRONLY, 0)])
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{argv[0]} ended with status {os.waitstatus_to_exitcode(status)}")
    return wall, usage.ru_utime + usage.ru_stime


def start_figures(commands):
    """Median wall and CPU time of each command, the runs interleaved."""
    walls = {name: [] for name, _ in commands}
    cpus = {name: [] for name, _ in commands}
    for _ in range(runs):
        for name, argv in commands:
            wall, cpu = spawn_times(argv, HEADLESS)
            walls[name].append(wall)
            cpus[name].append(cpu)
    return {name: (statistics.median(walls[name]), statistics.median(cpus[name])) for name, _ in commands}


def loaded_libraries(path):
    out = subprocess.run(["ldd", path], capture_output=True, text=True).stdout
    return sum(1 for line in out.splitlines() if line.strip())


def loader_share(path):
    """The loader's start-up cycles as a share of the cycles of the whole run."""
    out = subprocess.run([path], env=dict(HEADLESS, LD_DEBUG="statistics"), capture_output=True, text=True).stderr
    for line in out.splitlines():
        if "total startup time in dynamic loader" in line:
            return int(line.split(":")[-1].split()[0])
    return None


def bare_libpng_program(work):
    if shutil.which("g++") is None:
        return None
    source = os.path.join(work, "bare.cpp")
    with open(source, "w") as f:
        f.write("#include <png.h>\n#include <string>\nint main() { std::string s(\"x\");"
                " return png_access_version_number() == 0 && s.empty(); }\n")
    binary = os.path.join(work, "bare")
    if subprocess.run(["g++", "-O2", source, "-o", binary, "-lpng"]).returncode != 0:
        return None
    return binary


def report_start(work):
    print(f"== start (medians of {runs} runs, interleaved)")
    commands = [("/bin/true", ["/bin/true"])]
    bare = bare_libpng_program(work)
    if bare:
        commands.append(("bare C++ + libpng", [bare]))
    for b in builds:
        commands.append((f"pistab headless [{b}]", [os.path.join(b, "bin", "pistab")]))
    figures = start_figures(commands)
    true_wall, true_cpu = figures["/bin/true"]
    for name, _ in commands:
        wall, cpu = figures[name]
        print(f"  {name:42s} wall {wall * 1000:6.2f} ms ({wall / true_wall:4.1f}x /bin/true)"
              f"   cpu {cpu * 1000:6.2f} ms ({cpu / true_cpu if true_cpu else float('nan'):4.1f}x)")
    for b in builds:
        path = os.path.join(b, "bin", "pistab")
        print(f"  [{b}] shared libraries at start: {loaded_libraries(path)},"
              f" loader cycles: {loader_share(path)}")


# --- the window ---------------------------------------------------------------

class XServer:
    def __init__(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-nolisten", "tcp", "-screen", "0", "1280x1024x24"],
            pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
        os.close(read)
        self.display = ":" + number.decode().strip()

    def close(self):
        self.process.terminate()
        self.process.wait()


def task_ns(pid):
    """CPU nanoseconds of all threads of a process and their context switches."""
    ns = 0
    switches = 0
    task_dir = f"/proc/{pid}/task"
    for tid in os.listdir(task_dir):
        try:
            with open(f"{task_dir}/{tid}/schedstat") as f:
                ns += int(f.read().split()[0])
            with open(f"{task_dir}/{tid}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        switches += int(line.split()[1])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return ns, switches


def process_cpu_ns(pid):
    """CPU time of a process, dead threads included (clock ticks), in ns."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1_000_000_000 // os.sysconf("SC_CLK_TCK")


def xdotool(display, *args):
    return subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=display),
                          capture_output=True, text=True).stdout.strip()


class WindowRun:
    def __init__(self, b, program, display):
        env = dict(os.environ, DISPLAY=display, MATHDEMO_HOST="window", SDL_AUDIODRIVER="dummy")
        for name in ("MATHDEMO_KEYS", "MATHDEMO_DUMP", "MATHDEMO_ADAPTER"):
            env.pop(name, None)
        self.display = display
        self.process = subprocess.Popen([os.path.join(b, "bin", program)], env=env,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        self.window = None
        deadline = time.monotonic() + 20
        while not self.window and time.monotonic() < deadline:
            found = xdotool(display, "search", "--onlyvisible", "--pid", str(self.process.pid))
            self.window = found.split()[0] if found else None
            time.sleep(0.05)  # the interval between two looks for the window
        if not self.window:
            sys.exit(f"{program}: no window")
        xdotool(display, "windowsize", self.window, "1280", "960")

    def keys(self, *names, delay_ms=100):
        for name in names:
            xdotool(self.display, "key", "--window", self.window, name)
            time.sleep(delay_ms / 1000)  # the pace of the keys is part of the scene measured

    def close(self):
        self.process.terminate()
        self.process.wait()


def measure(run, xserver, stretch, during=None):
    """CPU of the program and of the X server in % of a core, and the
    program's wake-ups a second, over `stretch` seconds."""
    pid = run.process.pid
    p0, s0 = task_ns(pid)
    x0, _ = task_ns(xserver.process.pid)
    t0 = time.monotonic()
    if during:
        during()
    rest = stretch - (time.monotonic() - t0)
    if rest > 0:
        time.sleep(rest)  # the stretch over which the CPU is measured
    elapsed = time.monotonic() - t0
    p1, s1 = task_ns(pid)
    x1, _ = task_ns(xserver.process.pid)
    return (100 * (p1 - p0) / 1e9 / elapsed, 100 * (x1 - x0) / 1e9 / elapsed, (s1 - s0) / elapsed)


def report_window():
    if shutil.which("Xvfb") is None or shutil.which("xdotool") is None:
        print("== window: left out (no Xvfb or xdotool)")
        return
    print(f"== window at 1280x960 on Xvfb 1280x1024, {seconds:g} s a stretch:"
          " program % of a core, X server % of a core, program wake-ups a second")
    xserver = XServer()
    try:
        results = {}
        for b in builds:
            rows = []

            def stretch(name, program, setup=(), during=None):
                run = WindowRun(b, program, xserver.display)
                # A second after the start and after the keys that set the
                # scene, so that the stretch measures the steady state alone
                # (the start has a measurement of its own, headless_start.py).
                time.sleep(1.0)
                run.keys(*setup)
                time.sleep(1.0)
                rows.append((name, *measure(run, xserver, seconds, during and (lambda: during(run)))))
                run.close()

            def keys_at_25_hz(run, key):
                count = int(seconds * 25)
                xdotool(run.display, "key", "--window", run.window, "--repeat", str(count),
                        "--repeat-delay", "40", key)

            def space_at_25_hz(run):
                keys_at_25_hz(run, "space")

            stretch("pistab idle (text)", "pistab")
            stretch("trigkurv idle (graphics)", "trigkurv", ("space", "F1"))
            stretch("trigkurv Space at 25 Hz", "trigkurv", ("space", "F1"), space_at_25_hz)
            stretch("pistab, 25 idle keys/s", "pistab", (), lambda run: keys_at_25_hz(run, "a"))
            stretch("linode title", "linode")
            stretch("linode menu", "linode", ("space",))
            results[b] = rows
        for b in builds:
            print(f"  [{b}]")
            for name, program, x, wakeups in results[b]:
                print(f"    {name:28s} {program:6.2f} %   X {x:6.2f} %   total {program + x:6.2f} %"
                      f"   {wakeups:6.1f} wake-ups/s")
        if peer_build:
            print(f"  ratios {build} / {peer_build} (program CPU)")
            for mine, theirs in zip(results[build], results[peer_build]):
                ratio = mine[1] / theirs[1] if theirs[1] > 0 else float("nan")
                print(f"    {mine[0]:28s} {ratio:6.3f}")
    finally:
        xserver.close()


with tempfile.TemporaryDirectory() as work:
    report_start(work)
report_window()
