#!/usr/bin/env python3
"""Measures the desktop game in a real window on a private X server (Xvfb):

- the time from start to the first picture (the title screen) and to the main
  menu, with the title screen's pause skipped (SAPPERON_NO_PAUSE=1);
- the peak resident memory after start-up (VmHWM);
- the CPU used while idle, over 20 s each, on the main menu, the options screen,
  the highscore tables and in a running game (utime + stime from /proc/PID/stat),
  and how often the process woke meanwhile (the voluntary context switches of all
  its threads).

    window_bench.py [SAPPERON] [--seconds N] [--runs N]

SAPPERON defaults to the release build's build/release/platform/sdl/sapperon."""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "sdl"))
from xwindow import SCREEN_HEIGHT, SCREEN_WIDTH, ScreenPixel, XServer, window_point  # noqa: E402

RED = (0xAA, 0x00, 0x00)
DARK_GREY = (0x55, 0x55, 0x55)
TICKS_PER_SECOND = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """utime + stime of the whole process, in seconds (clock ticks, 10 ms)."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # Fields 14 and 15 of the whole line (utime, stime) are 12 and 13 after the name.
    return (int(fields[11]) + int(fields[12])) / TICKS_PER_SECOND


def main_thread_cpu_seconds(pid):
    """The scheduler's count of the main thread's time on a CPU, to the nanosecond."""
    with open(f"/proc/{pid}/schedstat") as f:
        return int(f.read().split()[0]) / 1e9


def wake_ups(pid):
    """How often the threads of the process went to sleep and woke again so far:
    their voluntary context switches, summed."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as f:
                for line in f:
                    if line.startswith("voluntary_ctxt_switches:"):
                        total += int(line.split()[1])
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return total


def status_kb(pid, name):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(name + ":"):
                return int(line.split()[1])
    return None


def screen_point(picture_width, picture_height, x, y):
    """The screen pixel that shows picture pixel (x, y) of the game's window,
    which opens at 1280x960 in the middle of the screen."""
    wx, wy = window_point(1280, 960, picture_width, picture_height, x, y)
    return (SCREEN_WIDTH - 1280) // 2 + wx, (SCREEN_HEIGHT - 960) // 2 + wy


TITLE_POINT = screen_point(720, 400, 28 * 9 + 4, 8)  # the red version box
MENU_POINT = screen_point(640, 480, 240, 186)  # the red button of START GAME
BOARD_POINT = screen_point(640, 480, 215, 125)  # the frame of the EASY board


def start(server, program, directory, **extra):
    env = dict(server.env, **extra)
    return subprocess.Popen([program, "--dir", directory], cwd=directory, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def stop(process):
    process.terminate()
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def time_to_pictures(server, program):
    pixels = ScreenPixel(server.display)
    try:
        with tempfile.TemporaryDirectory() as directory:
            started = time.monotonic()
            process = start(server, program, directory, SAPPERON_NO_PAUSE="1")
            title = menu = None
            try:
                while time.monotonic() - started < 20:
                    now = time.monotonic()
                    if title is None and pixels.rgb(*TITLE_POINT) == RED:
                        title = now - started
                    if pixels.rgb(*MENU_POINT) == RED:
                        menu = now - started
                        break
            finally:
                stop(process)
            # Let the window go before the next run.
            while pixels.rgb(*MENU_POINT) == RED:
                time.sleep(0.01)
            return title, menu
    finally:
        pixels.close()


def clock_lags(server, seconds):
    """How long after each whole second of the clock the running game's TIME shows
    on the screen: the digits' patch is watched every millisecond."""
    x, y = screen_point(640, 480, 408, 472)
    x2, y2 = screen_point(640, 480, 447, 479)
    pixels = ScreenPixel(server.display)
    lags = []
    try:
        last = pixels.region(x, y, x2 - x + 1, y2 - y + 1)
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            now = pixels.region(x, y, x2 - x + 1, y2 - y + 1)
            seen = time.time()
            if now != last:
                lags.append(seen % 1.0)
                last = now
            time.sleep(0.001)
    finally:
        pixels.close()
    return lags


def select_menu_entry(server, window, entry):
    """Moves the main menu's cursor to the entry (0 START GAME ... 3 END GAME)."""
    pixels = ScreenPixel(server.display)
    try:
        deadline = time.monotonic() + 20
        while pixels.rgb(*screen_point(640, 480, 240, 186 + 48 * entry)) != RED:
            if time.monotonic() > deadline:
                raise RuntimeError(f"the main menu did not select entry {entry}")
            selected = [pixels.rgb(*screen_point(640, 480, 240, 186 + 48 * i)) == RED for i in range(4)]
            if any(selected):
                server.keys(window, "Down" if selected.index(True) < entry else "Up")
            time.sleep(0.1)
    finally:
        pixels.close()


def take_menu_entry(server, window, entry):
    select_menu_entry(server, window, entry)
    server.keys(window, "Return")


def idle_use(pid, seconds):
    """((utime + stime, the main thread's scheduler time), wake-ups) over seconds."""
    before = cpu_seconds(pid), main_thread_cpu_seconds(pid), wake_ups(pid)
    time.sleep(seconds)
    used = cpu_seconds(pid) - before[0], main_thread_cpu_seconds(pid) - before[1]
    return used, wake_ups(pid) - before[2]


def idle_figures(server, program, seconds):
    with tempfile.TemporaryDirectory() as directory:
        process = start(server, program, directory)
        try:
            window = server.find_window()
            pixels = ScreenPixel(server.display)
            deadline = time.monotonic() + 20
            while pixels.rgb(*MENU_POINT) != RED:
                if time.monotonic() > deadline:
                    raise RuntimeError("the main menu did not appear")
                time.sleep(0.05)
            pixels.close()
            time.sleep(1)
            hwm_menu = status_kb(process.pid, "VmHWM")
            menu = idle_use(process.pid, seconds)
            # The options screen, and the tables (which look at the clock once, when
            # they are drawn): each settles for a second, then sits idle.
            take_menu_entry(server, window, 1)
            time.sleep(1)
            options = idle_use(process.pid, seconds)
            server.keys(window, "Escape")
            take_menu_entry(server, window, 2)
            time.sleep(1.5)
            tables = idle_use(process.pid, seconds)
            server.keys(window, "Return")
            select_menu_entry(server, window, 0)

            server.keys(window, "Return")  # START GAME: the clock runs
            pixels = ScreenPixel(server.display)
            deadline = time.monotonic() + 20
            while pixels.rgb(*BOARD_POINT) != DARK_GREY:
                if time.monotonic() > deadline:
                    raise RuntimeError("the board did not appear")
                time.sleep(0.05)
            pixels.close()
            time.sleep(1)
            game = idle_use(process.pid, seconds)
            lags = clock_lags(server, 10)
            hwm_game = status_kb(process.pid, "VmHWM")
            threads = len(os.listdir(f"/proc/{process.pid}/task"))
        finally:
            stop(process)
    idle = {"on the main menu": menu, "on the options screen": options, "on the highscore tables": tables,
            "in a running game": game}
    return hwm_menu, hwm_game, idle, threads, lags


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program", nargs="?", default=os.path.join(ROOT, "build", "release", "platform", "sdl",
                                                                   "sapperon"))
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    args.program = os.path.abspath(args.program)
    with XServer() as server:
        titles, menus = [], []
        for _ in range(args.runs):
            title, menu = time_to_pictures(server, args.program)
            if title is not None:
                titles.append(title)
            if menu is not None:
                menus.append(menu)
        if titles:
            # Without the pause the title screen shows for a moment only; not every run catches it.
            print(f"start to first picture (title screen): median {statistics.median(titles) * 1000:.0f} ms "
                  f"over the {len(titles)} of {args.runs} runs that caught it (reads of the screen that compete with "
                  f"the game: start_bench.py times the start)")
        if menus:
            print(f"start to main menu (SAPPERON_NO_PAUSE=1): median {statistics.median(menus) * 1000:.0f} ms "
                  f"over {len(menus)} runs")
        hwm_menu, hwm_game, idle, threads, lags = idle_figures(server, args.program, args.seconds)
        print(f"peak resident memory after start-up (VmHWM): {hwm_menu / 1024:.1f} MB "
              f"(after a game: {hwm_game / 1024:.1f} MB; target <= 30 MB)")
        for where, ((ticks, exact), woke) in idle.items():
            print(f"idle CPU {where}: {100 * ticks / args.seconds:.2f} % of one core over {args.seconds:.0f} s "
                  f"(utime+stime; scheduler: {100 * exact / args.seconds:.4f} %), {woke} wake-ups")
        if lags:
            print(f"TIME on the status line changes {statistics.median(lags) * 1000:.1f} ms (median), "
                  f"{max(lags) * 1000:.1f} ms (most) after the clock's second, over {len(lags)} seconds")
        print(f"threads: {threads}")


if __name__ == "__main__":
    main()
