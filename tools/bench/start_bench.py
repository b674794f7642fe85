#!/usr/bin/env python3
"""Start to the first picture: how long after the desktop game is started its
window shows the title screen, on a private X server (Xvfb).

The game runs on its own cores (--game-cores), and so does the X server unless
--server-cores puts it elsewhere: a desktop's server does its share of the work
of opening a window.  This script reads the screen from the other cores it may
use, one pixel every half millisecond, which costs the server a few per cent of
a core.  The time runs from just before the game is started (fork and exec
included) to the first read of the screen that shows the title screen's red
version box.  Each run starts in a new, empty data
folder (the game makes its highscore file), or with --existing-file in a folder
that already holds one.

Given several builds, it starts them round by round in turn, so that a busy
moment of a shared machine hits them alike, and prints for each the median, the
quartiles, the least and the most.

    taskset -c 11,14 tools/bench/start_bench.py [SAPPERON ...] [--runs N] [--game-cores 14]
        [--server-cores CORES] [--existing-file]

SAPPERON defaults to the release build's build/release/platform/sdl/sapperon."""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "sdl"))
sys.path.insert(0, HERE)
from window_bench import RED, TITLE_POINT  # noqa: E402
from xwindow import ScreenPixel, XServer  # noqa: E402


READ_EVERY = 0.0005  # seconds between two reads of the screen


def cores(text):
    """'14' or '12,14' or '10-11' as a set of core numbers."""
    found = set()
    for part in text.split(","):
        first, _, last = part.partition("-")
        found.update(range(int(first), int(last or first) + 1))
    return found


def first_picture(server, program, game_cores, own_cores, existing):
    """Milliseconds from the start to the title on the screen, or None when it did
    not show within 10 s."""
    pixels = ScreenPixel(server.display)
    with tempfile.TemporaryDirectory() as directory:
        if existing is not None:
            shutil.copy(existing, os.path.join(directory, "SAPPERON.HIG"))
        # The game inherits the cores and the priority it is started with; this
        # script goes back to its own.
        own_priority = os.getpriority(os.PRIO_PROCESS, 0)
        os.sched_setaffinity(0, game_cores)
        os.setpriority(os.PRIO_PROCESS, 0, 0)
        started = time.perf_counter()
        process = subprocess.Popen([program, "--dir", directory], cwd=directory, env=server.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.setpriority(os.PRIO_PROCESS, 0, own_priority)
        os.sched_setaffinity(0, own_cores)
        shown = None
        try:
            while time.perf_counter() - started < 10:
                if pixels.rgb(*TITLE_POINT) == RED:
                    shown = (time.perf_counter() - started) * 1000
                    break
                time.sleep(READ_EVERY)
        finally:
            process.terminate()
            process.wait()
        # The window is gone before the next run starts.
        while pixels.rgb(*TITLE_POINT) == RED:
            time.sleep(0.005)
        pixels.close()
    return shown


def describe(times):
    if not times:
        return "no run showed the title"
    q = statistics.quantiles(times, n=4) if len(times) > 1 else times * 3
    return (f"median {statistics.median(times):.1f} ms (quartiles {q[0]:.1f}-{q[2]:.1f}, "
            f"least {min(times):.1f}, most {max(times):.1f}, {len(times)} runs)")


def make_existing_file(server, program, own_cores):
    """A highscore file as the game leaves it after its first start."""
    directory = tempfile.mkdtemp(prefix="sapperon-start-")
    process = subprocess.Popen([program, "--dir", directory], cwd=directory, env=server.env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    path = os.path.join(directory, "SAPPERON.HIG")
    deadline = time.monotonic() + 10
    while not (os.path.exists(path) and os.path.getsize(path) == 48 * 128) and time.monotonic() < deadline:
        time.sleep(0.01)
    time.sleep(0.2)
    process.terminate()
    process.wait()
    return directory, path


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("programs", nargs="*", default=[os.path.join(ROOT, "build", "release", "platform", "sdl",
                                                                     "sapperon")])
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--game-cores", type=cores, default=None,
                        help="the cores the game runs on (default: the last of the script's cores)")
    parser.add_argument("--server-cores", type=cores, default=None,
                        help="the cores the X server runs on (default: the game's)")
    parser.add_argument("--existing-file", action="store_true",
                        help="start with the highscore file of an earlier start (default: a new folder)")
    args = parser.parse_args()
    programs = [os.path.abspath(p) for p in args.programs]
    allowed = os.sched_getaffinity(0)
    game_cores = args.game_cores or {max(allowed)}
    server_cores = args.server_cores or game_cores
    own_cores = (allowed - game_cores) or allowed
    if own_cores & game_cores:
        print("warning: the reads of the screen share the game's cores", file=sys.stderr)
    # The reads run ahead of other work on their cores (where the script may raise
    # its priority), so that each comes on time.
    try:
        os.setpriority(os.PRIO_PROCESS, 0, -10)
    except PermissionError:
        pass
    print(f"game on cores {sorted(game_cores)}, X server on {sorted(server_cores)}, reads on {sorted(own_cores)}, "
          f"load average {os.getloadavg()[0]:.2f} at the start")
    # The X server starts on its cores and stays there: on the game's at the game's
    # priority, elsewhere ahead of other work as the reads are.
    os.sched_setaffinity(0, server_cores)
    own_priority = os.getpriority(os.PRIO_PROCESS, 0)
    if server_cores & game_cores:
        os.setpriority(os.PRIO_PROCESS, 0, 0)
    server = XServer()
    os.setpriority(os.PRIO_PROCESS, 0, own_priority)
    os.sched_setaffinity(0, own_cores)
    with server:
        existing = None
        if args.existing_file:
            folder, existing = make_existing_file(server, programs[0], own_cores)
        times = {p: [] for p in programs}
        try:
            # One start of each first, not counted: the libraries reach the page cache.
            for program in programs:
                first_picture(server, program, game_cores, own_cores, existing)
            for _ in range(args.runs):
                for program in programs:
                    shown = first_picture(server, program, game_cores, own_cores, existing)
                    if shown is not None:
                        times[program].append(shown)
        finally:
            if existing is not None:
                shutil.rmtree(folder, ignore_errors=True)
    where = "an existing highscore file" if args.existing_file else "a new data folder"
    for program in programs:
        print(f"{program}: start to the title on the screen ({where}): {describe(times[program])}")


if __name__ == "__main__":
    main()
