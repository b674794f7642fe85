#!/usr/bin/env python3
"""Key to screen: how soon after a key the desktop game's window shows its
answer, on a private 1920x1080 X server (Xvfb) with a window manager (openbox).

Two windows, in turn, a fresh game each round:
- the first window, a 2x window (1280x960: every game pixel a 2x2 square);
- full screen at 1920x1080 (--fullscreen): the picture scaled sharply to
  1440x1080.
In each round the game first sits on the main menu (--idle seconds: the share of
a core all its threads take, by the scheduler's count, and how often they wake
up), in the first round also on the options screen and the highscore tables
(--screens seconds each); then it is set to the largest board (30 x 21) with one mine on
the options screen, then on the board:
- cursor moves, Right and Left in turn (--moves of them);
- the Enter on the first cell, which floods the whole board (a round whose Enter
  finds the mine or a cell beside it is left out).

A key is sent through XTest; the time runs from just before it is sent to the
first read of the screen (XGetImage of the root window, read again and again)
that shows its answer: a pixel of the cursor's cell, or a cell in the middle of
the board for the flood.  The times include the X server
delivering the key and taking the picture, and the reads' own round trips
(tens of microseconds).

    taskset -c 12,13 tools/bench/key_to_screen.py [SAPPERON ...] [--rounds N] [--moves N]
        [--idle SECONDS] [--screens SECONDS] [--name-entry SECONDS [--driver D] [--fixed-clock L]]

With --name-entry, before the rounds, a game of its own per build wins an EASY
game in the first window and sits in the name entry that follows for that many
seconds (the share of a core and the wake-ups again); --rounds 0 measures only
that.

SAPPERON defaults to the release build's build/release/platform/sdl/sapperon;
several are measured in turn, round by round (to compare two builds).
The whole run (X server, window manager, game and this script) stays on the
cores it is started on."""

import argparse
import ctypes
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "sdl"))
from window_bench import stop  # noqa: E402
from won_game import keys_to_name_entry, stopped_clock  # noqa: E402
from xwindow import ScreenPixel, XServer, picture_area, scaled_differences  # noqa: E402

SCREEN = (1920, 1080)
RED = (0xAA, 0x00, 0x00)
MENU_START = (240, 186)  # the button of START GAME, red when it is chosen
FIRST_CELLS = (20, 20, 59, 39)  # the first two cells of the board, where the cursor moves
MIDDLE_CELL = (300, 220, 319, 239)  # a cell in the middle of the 30 x 21 board


class Keyboard:
    """Keys sent to the X server through XTest, with the moment each was sent."""

    def __init__(self, display):
        self.x = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XStringToKeysym.restype = ctypes.c_ulong
        self.x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.d = self.x.XOpenDisplay(display.encode())
        if not self.d:
            raise RuntimeError("cannot open the X display")
        self.codes = {}

    def code(self, name):
        if name not in self.codes:
            self.codes[name] = self.x.XKeysymToKeycode(self.d, self.x.XStringToKeysym(name.encode()))
        return self.codes[name]

    def press(self, name):
        """Presses the key; returns the moment just before it went out."""
        code = self.code(name)
        sent = time.perf_counter()
        self.xtst.XTestFakeKeyEvent(self.d, code, 1, 0)
        self.x.XFlush(self.d)
        return sent

    def release(self, name):
        self.xtst.XTestFakeKeyEvent(self.d, self.code(name), 0, 0)
        self.x.XFlush(self.d)

    def tap(self, name, pause=0.02):
        self.press(name)
        self.release(name)
        time.sleep(pause)

    def close(self):
        self.x.XCloseDisplay(self.d)


class _WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("pad", ctypes.c_long * 32)]


def window_on_screen(pixels, window):
    """Where the window's inside lies on the screen: x, y, width, height (the
    window manager's frame around it left out)."""
    x = pixels.x
    x.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                        ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                        ctypes.POINTER(ctypes.c_ulong)]
    x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
    left, top, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
    x.XTranslateCoordinates(pixels.d, window, pixels.root, 0, 0, ctypes.byref(left), ctypes.byref(top),
                            ctypes.byref(child))
    attributes = _WindowAttributes()
    x.XGetWindowAttributes(pixels.d, window, ctypes.byref(attributes))
    return left.value, top.value, attributes.width, attributes.height


class Picture:
    """The screen pixel at the centre of each game pixel of the window's picture."""

    def __init__(self, server, window, pixels):
        self.left, self.top, self.width, self.height = window_on_screen(pixels, window)
        self.area = picture_area(self.width, self.height)
        self.pixels = pixels

    def point(self, x, y):
        ax, ay, aw, ah = self.area
        return self.left + ax + ((2 * x + 1) * aw) // 1280, self.top + ay + ((2 * y + 1) * ah) // 960

    def rgb(self, x, y):
        return self.pixels.rgb(*self.point(x, y))


def cpu_and_wakeups(pid):
    """The scheduler's count of the time all the game's threads spent on a CPU
    (seconds, to the nanosecond), and how often they went to sleep and woke up
    (voluntary context switches)."""
    cpu, wakeups = 0, 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/schedstat") as f:
            cpu += int(f.read().split()[0])
        with open(f"/proc/{pid}/task/{task}/status") as f:
            for line in f:
                if line.startswith("voluntary_ctxt_switches:"):
                    wakeups += int(line.split()[1])
    return cpu / 1e9, wakeups


def idle_on(pid, seconds):
    """The share of a core the game takes over `seconds` left alone, and its
    wake-ups then."""
    cpu, wakeups = cpu_and_wakeups(pid)
    began = time.monotonic()
    time.sleep(seconds)
    cpu_after, wakeups_after = cpu_and_wakeups(pid)
    return (cpu_after - cpu) / (time.monotonic() - began), wakeups_after - wakeups


def wait_until(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            raise RuntimeError(f"timed out waiting for {what}")
        time.sleep(0.01)


def time_until(keyboard, read, before, key, timeout):
    """Presses key and reads the screen with read() until it is no longer
    `before`: the seconds from the key to that read, or None when nothing came."""
    sent = keyboard.press(key)
    keyboard.release(key)  # the game answers the press; a held key would repeat
    deadline = sent + timeout
    while True:
        now = read()
        seen = time.perf_counter()
        if now != before:
            return seen - sent
        if seen > deadline:
            return None


def time_answer(keyboard, pixels, point, key, before, timeout=1.0):
    """The seconds from key until the screen pixel at point is no longer `before`."""
    return time_until(keyboard, lambda: pixels.rgb(*point), before, key, timeout)


def time_change(keyboard, pixels, region, key, timeout=2.0):
    """The seconds from key until a rectangle of the screen changes."""
    return time_until(keyboard, lambda: pixels.region(*region), pixels.region(*region), key, timeout)


def largest_board(keyboard, picture):
    """From the main menu: the options screen, 30 x 21 with one mine, back to
    the menu and START GAME."""
    keyboard.tap("Down")
    keyboard.tap("Return", 0.3)
    keyboard.tap("Down")  # WIDTH
    for _ in range(22):
        keyboard.tap("Right")
    keyboard.tap("Down")  # HEIGHT
    for _ in range(13):
        keyboard.tap("Right")
    keyboard.tap("Down")  # MINES
    for _ in range(160):  # the fewest: one
        keyboard.tap("Left", 0.005)
    keyboard.tap("Escape", 0.3)
    wait_until(lambda: picture.rgb(*MENU_START) == RED, 10, "START GAME chosen on the menu")
    keyboard.tap("Return", 0.6)


def one_round(server, program, full_screen, moves, idle_seconds, screen_seconds):
    """A fresh game: the share of a core it takes and its wake-ups while the main
    menu (and the options screen and the tables) sit idle, and the times of the
    cursor moves and of the flood."""
    with tempfile.TemporaryDirectory() as directory:
        options = ["--dir", directory] + (["--fullscreen"] if full_screen else [])
        env = dict(server.env, SAPPERON_NO_PAUSE="1")
        process = subprocess.Popen([program] + options, cwd=directory, env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        pixels = ScreenPixel(server.display)
        keyboard = Keyboard(server.display)
        try:
            window = server.find_window()
            expected = SCREEN if full_screen else (1280, 960)

            def sized():
                p = Picture(server, window, pixels)
                return (p.width, p.height) == expected

            wait_until(sized, 10, f"the window at {expected[0]}x{expected[1]}")
            server.run("xdotool", "windowfocus", "--sync", str(window))
            picture = Picture(server, window, pixels)
            wait_until(lambda: picture.rgb(*MENU_START) == RED, 20, "the main menu")
            quiet = {}
            if idle_seconds > 0:
                time.sleep(1)
                quiet["the main menu"] = idle_on(process.pid, idle_seconds)
            if screen_seconds > 0:
                # The options screen and the highscore tables, left alone.
                keyboard.tap("Down")
                keyboard.tap("Return", 1)
                quiet["the options screen"] = idle_on(process.pid, screen_seconds)
                keyboard.tap("Escape", 0.3)
                wait_until(lambda: picture.rgb(*MENU_START) == RED, 10, "the menu after the options")
                keyboard.tap("Down")
                keyboard.tap("Down")
                keyboard.tap("Return", 1.5)  # the tables read the clock once, as they are drawn
                quiet["the highscore tables"] = idle_on(process.pid, screen_seconds)
                keyboard.tap("Return", 0.3)
                wait_until(lambda: picture.rgb(*MENU_START) == RED, 10, "the menu after the tables")
            largest_board(keyboard, picture)

            # A pixel of the first two cells that the cursor changes.
            x1, y1, x2, y2 = FIRST_CELLS
            points = [(x, y) for y in range(y1, y2 + 1) for x in range(x1, x2 + 1)]
            here = [picture.rgb(*p) for p in points]
            keyboard.tap("Right", 0.3)
            there = [picture.rgb(*p) for p in points]
            keyboard.tap("Left", 0.3)
            changed = [i for i in range(len(points)) if here[i] != there[i]]
            if not changed:
                raise RuntimeError("the cursor move changed nothing on the screen")
            watched = picture.point(*points[changed[len(changed) // 2]])
            cursor = []
            for i in range(moves):
                key, before = ("Right", here[changed[len(changed) // 2]]) if i % 2 == 0 else \
                    ("Left", there[changed[len(changed) // 2]])
                took = time_answer(keyboard, pixels, watched, key, before)
                if took is not None:
                    cursor.append(took)
                time.sleep(0.03)
            if moves % 2 == 1:
                keyboard.tap("Left", 0.3)

            x1, y1, x2, y2 = MIDDLE_CELL
            (left, top), (right, bottom) = picture.point(x1, y1), picture.point(x2, y2)
            flood = time_change(keyboard, pixels, (left, top, right - left + 1, bottom - top + 1), "Return")
            if os.environ.get("KEY_TO_SCREEN_SHOTS"):
                time.sleep(0.5)
                server.run("import", "-window", "root", os.environ["KEY_TO_SCREEN_SHOTS"] + f"-{int(full_screen)}.png")
        finally:
            keyboard.close()
            pixels.close()
            process.terminate()
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
    return quiet, cursor, flood


def name_entry_idle(server, program, seconds, driver, fixed_clock):
    """A game of its own, before the rounds, in the first window: an EASY game won
    on the board the stopped wall clock deals (the fixed_clock library, with the
    script driver naming the Enter that wins), the key that leaves the won board,
    a name typed, and then the name entry left alone for `seconds`.  The share of
    a core and the wake-ups then, as on the other screens."""
    keys, entry = keys_to_name_entry(driver, "Idle")
    if keys is None:
        raise RuntimeError("the script driver does not win the board of the stopped clock")
    with tempfile.TemporaryDirectory() as directory:
        env = dict(server.env, SAPPERON_NO_PAUSE="1", **stopped_clock(fixed_clock))
        process = subprocess.Popen([program, "--dir", directory], cwd=directory, env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            window = server.find_window()
            shows_entry = lambda: scaled_differences(server.capture(window), entry) == 0  # noqa: E731
            pixels = ScreenPixel(server.display)
            try:
                picture = Picture(server, window, pixels)
                wait_until(lambda: picture.rgb(*MENU_START) == RED, 20, "the main menu")
            finally:
                pixels.close()
            server.keys(window, *keys, "space")
            server.type_text(window, "Idle")
            wait_until(shows_entry, 20, "the name entry as the script driver shows it")
            time.sleep(1)
            figures = idle_on(process.pid, seconds)
            if not shows_entry():
                raise RuntimeError("the name entry changed while it was left alone")
        finally:
            stop(process)
    return figures


def describe(times):
    ms = sorted(t * 1000 for t in times)
    quarter = ms[len(ms) // 4]
    three_quarters = ms[(3 * len(ms)) // 4]
    return (f"median {statistics.median(ms):.2f} ms (quartiles {quarter:.2f}-{three_quarters:.2f}, "
            f"least {ms[0]:.2f}, most {ms[-1]:.2f}; {len(ms)} keys)")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("programs", nargs="*", metavar="SAPPERON",
                        help="the game; two or more are measured round by round in turn, to compare builds")
    parser.add_argument("--rounds", type=int, default=9, help="fresh games per window (one flood each)")
    parser.add_argument("--moves", type=int, default=20, help="cursor moves per game")
    parser.add_argument("--idle", type=float, default=10, help="seconds idle on the main menu per game (0: none)")
    parser.add_argument("--screens", type=float, default=0,
                        help="seconds idle on the options screen and on the highscore tables, in the first game")
    parser.add_argument("--name-entry", type=float, default=0,
                        help="seconds idle in the name entry after a won game, in a game of its own before the rounds "
                             "(needs the script driver and the fixed_clock library of the same build)")
    parser.add_argument("--driver", help="the script driver (default: platform/headless/sapperon-headless beside "
                                         "the game's platform/sdl)")
    parser.add_argument("--fixed-clock", help="the library that stops the wall clock (default: "
                                              "tests/sdl/libfixed_clock.so of the game's build)")
    args = parser.parse_args()
    programs = [os.path.abspath(p) for p in args.programs] or [
        os.path.join(ROOT, "build", "release", "platform", "sdl", "sapperon")]
    windows = [("2x window (1280x960)", False), ("full screen 1920x1080 (sharp, 1440x1080)", True)]
    runs = [(program, name, full_screen) for program in programs for name, full_screen in windows]
    idle = {run: {} for run in runs}
    cursor = {run: [] for run in runs}
    flood = {run: [] for run in runs}
    print(f"cores {sorted(os.sched_getaffinity(0))}, load average {os.getloadavg()[0]:.2f} at the start")
    with XServer(*SCREEN, window_manager=True) as server:
        if args.name_entry > 0:
            for program in programs:
                build = os.path.dirname(os.path.dirname(os.path.dirname(program)))
                driver = args.driver or os.path.join(build, "platform", "headless", "sapperon-headless")
                fixed_clock = args.fixed_clock or os.path.join(build, "tests", "sdl", "libfixed_clock.so")
                share, wakeups = name_entry_idle(server, program, args.name_entry, os.path.abspath(driver),
                                                 os.path.abspath(fixed_clock))
                label = f"{program}: " if len(programs) > 1 else ""
                print(f"{label}idle in the name entry, {args.name_entry:.0f} s: CPU {100 * share:.4f} % of a core, "
                      f"{wakeups} wake-ups", flush=True)
        for round_number in range(args.rounds):
            for run in runs:  # in turn, so that a busy moment of the machine hits them all alike
                screens = args.screens if round_number == 0 else 0
                quiet, moves, enter = one_round(server, run[0], run[2], args.moves, args.idle, screens)
                for where, figures in quiet.items():
                    idle[run].setdefault(where, []).append(figures)
                cursor[run] += moves
                if enter is not None:
                    flood[run].append(enter)
    for run in runs:
        program, name, _ = run
        label = f"{program}: {name}" if len(programs) > 1 else name
        for where, figures in idle[run].items():
            shares = sorted(100 * share for share, _ in figures)
            wakeups = sorted(count for _, count in figures)
            seconds = args.idle if where == "the main menu" else args.screens
            print(f"{label}: idle on {where}, {seconds:.0f} s each: CPU median {statistics.median(shares):.4f} % "
                  f"of a core (least {shares[0]:.4f}, most {shares[-1]:.4f}), wake-ups median "
                  f"{statistics.median(wakeups):.0f} (least {wakeups[0]}, most {wakeups[-1]}); {len(shares)} games")
        if cursor[run]:
            print(f"{label}: cursor key to screen: {describe(cursor[run])}")
        if flood[run]:
            print(f"{label}: flood Enter to screen: {describe(flood[run])}")
    print(f"load average {os.getloadavg()[0]:.2f} at the end")


if __name__ == "__main__":
    main()
