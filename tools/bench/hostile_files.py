#!/usr/bin/env python3
"""Files from a stranger given to the programs that read replays and scripts:
how long each run takes, its peak memory (the kernel's high-water mark of its
resident memory), how many lines it writes and whether a raw control byte
reaches the terminal; for a replay the desktop game plays, how long a key takes
to stop it.

The files: a replay of a million keys in under 100 bytes, a sparse 1 GB file,
the zero device, a file of terminal escape sequences (at its start, and after a
kilobyte of comment), 300 000 wrong lines, and three replays the game takes: one
whose film has 15 000 changes due at one moment, one that plays for three hours,
and the longest a game can give (162 000 keys, 3.3 MB).
Each goes to `sapperon-headless FILE` (as a script), `sapperon-headless --gif`
and `sapperon --replay` (in a window on a private Xvfb).  A run is stopped after
60 s and may use at most 4 GB of address space, so that an old build's worst
case cannot take the machine.

    tools/bench/hostile_files.py [--headless PATH] [--sapperon PATH]

The paths default to the release build's programs."""

import argparse
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "sdl"))
from xwindow import XServer  # noqa: E402

LIMIT_SECONDS = 60
ADDRESS_SPACE = 4 << 30
TOP = "mines 1 2 3 4 5 6 7 8 9 10\nwait 0\nclock 2031-03-05 12:00:00\n"


def make_files(directory):
    files = {}

    def write(name, text):
        path = os.path.join(directory, name)
        with open(path, "w") as f:
            f.write(text)
        files[name] = path

    write("million-keys.replay", "# a million keys on the menu\n" + TOP + "key Down 1000000\n")
    big = os.path.join(directory, "sparse-1GB.replay")
    with open(big, "wb") as f:
        f.truncate(1 << 30)
    files["sparse-1GB.replay"] = big
    files["/dev/zero"] = "/dev/zero"
    write("escapes.replay", "\033]0;PWNED\a\033[2J\n" * 100)
    write("late-escapes.replay", "# " + "-" * 1100 + "\n" + TOP + "key \033]0;PWNED\a\033[2J\n")
    write("wrong-lines.replay", "bad line\n" * 300000)
    write("burst.replay", TOP + "key Down 15000\n")
    write("three-hours.replay", TOP + "key Enter\nwait 10790\n")
    # The most a game can give: 162 000 keys, each after a wait, three hours in all.
    write("longest-game.replay", TOP + "key Enter\n" + "wait 0.066\nkey Right\nwait 0.066\nkey Down\n" * 80999)
    return files


def measured(command, peak_file):
    """The command run by GNU time, which writes the peak of its resident memory
    (the kernel's high-water mark) to peak_file, within the address space limit."""
    return ["/usr/bin/time", "-o", peak_file, "-f", "%M", "prlimit", f"--as={ADDRESS_SPACE}", *command]


def peak_kb(peak_file):
    with open(peak_file) as f:
        lines = f.read().split()
    return int(lines[-1]) if lines and lines[-1].isdigit() else 0


def finish(process, started, peak_file):
    """Waits for the process (killed after the limit): seconds, peak KB, exit status."""
    deadline = started + LIMIT_SECONDS
    while True:
        status = process.poll()
        if status is not None:
            return time.monotonic() - started, peak_kb(peak_file), status
        if time.monotonic() > deadline:
            subprocess.run(["pkill", "-KILL", "-P", str(process.pid)])
            process.wait()
            return None, peak_kb(peak_file), "killed after 60 s"
        time.sleep(0.002)


def describe(output):
    lines = output.count(b"\n")
    raw = sum(1 for b in output if (b < 0x20 and b not in b"\n") or b == 0x7F)
    return lines, raw


def run_headless(program, args, directory):
    peak_file = os.path.join(directory, "peak")
    with tempfile.TemporaryFile() as out:
        started = time.monotonic()
        process = subprocess.Popen(measured([program, *args], peak_file), cwd=directory, stdin=subprocess.DEVNULL,
                                   stdout=out, stderr=subprocess.STDOUT)
        seconds, peak, status = finish(process, started, peak_file)
        out.seek(0)
        return seconds, peak, status, without_time(out.read())


def without_time(output):
    """The program's output without GNU time's line about a status other than 0."""
    return b"".join(line for line in output.splitlines(keepends=True) if not line.startswith(b"Command "))


def window_of(server, timeout):
    """The game's visible window, or None when none came in time (one game runs at a time)."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^SAPPERON"], env=server.env,
                               capture_output=True, text=True).stdout.split()
        if found:
            return int(found[0])
        time.sleep(0.005)
    return None


def run_window(server, program, path, directory):
    """Seconds to the window (or to the refusal), peak KB, status, output, and the
    milliseconds from a key to the end of the playback."""
    peak_file = os.path.join(directory, "peak")
    with tempfile.TemporaryFile() as out:
        started = time.monotonic()
        process = subprocess.Popen(measured([program, "--dir", directory, "--replay", path], peak_file),
                                   cwd=directory, env=server.env, stdin=subprocess.DEVNULL, stdout=out,
                                   stderr=subprocess.STDOUT)
        while time.monotonic() < started + LIMIT_SECONDS and process.poll() is None:
            window = window_of(server, 0.05)
            if window is None:
                continue
            shown = time.monotonic() - started
            time.sleep(0.05)  # the film has begun
            server.run("xdotool", "windowfocus", "--sync", str(window))
            server.run("xdotool", "key", "Escape")
            seconds, peak, status = finish(process, time.monotonic(), peak_file)
            out.seek(0)
            stop_ms = None if seconds is None else round(seconds * 1000)
            return shown, peak, status, without_time(out.read()), stop_ms
        seconds, peak, status = finish(process, started, peak_file)
        out.seek(0)
        return seconds, peak, status, without_time(out.read()), None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--headless", default=os.path.join(ROOT, "build/release/platform/headless/sapperon-headless"))
    parser.add_argument("--sapperon", default=os.path.join(ROOT, "build/release/platform/sdl/sapperon"))
    options = parser.parse_args()
    print(f"{'file':20} {'program':18} {'seconds':>8} {'peak MB':>8} {'lines':>7} {'raw ctrl':>8} "
          f"{'key stops (ms)':>14}  status / first line")
    with tempfile.TemporaryDirectory() as directory, XServer() as server:
        files = make_files(directory)
        for name, path in files.items():
            runs = [("headless SCRIPT", lambda: run_headless(options.headless, [path], directory) + (None,)),
                    ("headless --gif", lambda: run_headless(options.headless, ["--gif", "out.gif", path], directory)
                     + (None,)),
                    ("sapperon --replay", lambda: run_window(server, options.sapperon, path, directory))]
            for program, run in runs:
                seconds, peak, status, output, stop_ms = run()
                lines, raw = describe(output)
                first = output.split(b"\n", 1)[0][:70].decode("utf-8", "replace")
                shown = "-" if seconds is None else f"{seconds:.2f}"
                stop = "-" if stop_ms is None else str(stop_ms)
                print(f"{name:20} {program:18} {shown:>8} {peak / 1024:8.1f} {lines:7d} {raw:8d} {stop:>14}  "
                      f"{status} {first!r}", flush=True)


if __name__ == "__main__":
    main()
