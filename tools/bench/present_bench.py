#!/usr/bin/env python3
"""The window's present of the flood, timed inside the game: scaling what the
Enter that floods the largest board changed into the window and the X server's
copy of it to the screen, without the key's way to the game or the screen's
read-back (key_to_screen.py times those too).

On a private 1920x1080 X server (Xvfb) with a window manager (openbox), each
PRESENT_BENCH (build/<dir>/tools/bench/present_bench) runs in turn, in the
first window (2x, 1280x960) and full screen (sharp, 1440x1080), --batches times
with --rounds floods each.  It prints the median of each batch's median, and the
least and most of them.

    taskset -c 12,13 tools/bench/present_bench.py PRESENT_BENCH ... [--batches N] [--rounds N]

Several builds are measured batch by batch in turn, so that a busy moment of a
shared machine hits them alike."""

import argparse
import os
import re
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "tests", "sdl"))
from xwindow import XServer  # noqa: E402

MEDIAN = re.compile(r"median (\d+) us")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("programs", nargs="+", metavar="PRESENT_BENCH")
    parser.add_argument("--batches", type=int, default=5)
    parser.add_argument("--rounds", type=int, default=40, help="floods per batch")
    args = parser.parse_args()
    programs = [os.path.abspath(p) for p in args.programs]
    modes = [("first window (1280x960)", []), ("full screen (1440x1080)", ["--fullscreen"])]
    medians = {(program, name): [] for program in programs for name, _ in modes}
    print(f"cores {sorted(os.sched_getaffinity(0))}, load average {os.getloadavg()[0]:.2f} at the start")
    with XServer(1920, 1080, window_manager=True) as server:
        for _ in range(args.batches):
            for program in programs:
                for name, options in modes:
                    out = subprocess.run([program] + options + [str(args.rounds)], env=server.env, check=True,
                                         capture_output=True, text=True).stdout
                    medians[(program, name)].append(int(MEDIAN.search(out).group(1)))
    for (program, name), found in medians.items():
        label = f"{program}: {name}" if len(programs) > 1 else name
        print(f"{label}: present of the flood: median {statistics.median(found):.0f} us "
              f"(batch medians {min(found)}-{max(found)}; {len(found)} x {args.rounds} floods)")
    print(f"load average {os.getloadavg()[0]:.2f} at the end")


if __name__ == "__main__":
    main()
