"""A won game in the desktop game's window on a board known in advance: the
fixed_clock library stops the game's wall clock, so that the game seeds its
random numbers as the script driver does at the same moment and deals the same
first EASY board.  Used by the window test and the window benchmarks."""

import calendar
import os
import struct
import subprocess
import tempfile

from xwindow import read_picture

# The wall clock stands still at 2031-03-05 12:00:00 (UTC) in a game started
# with the fixed_clock library: the script driver's clock at its start.
NOON = calendar.timegm((2031, 3, 5, 12, 0, 0))
MASK = (1 << 64) - 1
GOLDEN = 0x9E3779B97F4A7C15


def first_easy_mines(seed):
    """The mines of the first EASY game after a start-up seeded with `seed`: the
    game's generator and placement, on 32-bit floats.  (The script driver shows
    below whether this still is the board the game deals.)"""
    state = struct.unpack("<Q", struct.pack("<d", seed))[0] ^ GOLDEN
    mines = []
    while len(mines) < 10:
        state = (state + GOLDEN) & MASK
        z = state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
        z ^= z >> 31
        product = struct.unpack("<f", struct.pack("<f", (z >> 40) / 16777216.0 * 81))[0]
        if 1 + int(product) not in mines:
            mines.append(1 + int(product))
    return mines


def opening_keys(mines):
    """Keys (xdotool's names) that go to every safe cell of the 9 x 9 board in
    turn and press Enter on it."""
    keys, row, column = [], 1, 1
    for n in range(1, 82):
        if n in mines:
            continue
        r, c = (n - 1) // 9 + 1, (n - 1) % 9 + 1
        keys += ["Down"] * (r - row) + ["Up"] * (row - r) + ["Right"] * (c - column) + ["Left"] * (column - c)
        keys.append("Return")
        row, column = r, c
    return keys


def driver_script(keys):
    return "".join("key %s\n" % {"Return": "Enter", "space": "Space"}.get(k, k) for k in keys)


def stopped_clock(fixed_clock):
    """The environment that starts the game with its wall clock at NOON."""
    return {"LD_PRELOAD": fixed_clock, "FIXED_CLOCK_SECONDS": str(NOON), "TZ": "UTC"}


def keys_to_name_entry(driver, typed="Half", typed_codes=()):
    """The keys from the main menu to a won EASY game on the board of the stopped
    clock, cut at the Enter that wins, and the script driver's picture of the
    name entry after them, Space (which leaves the won board), the typed text
    and the characters of code page 437 typed_codes; None where the driver does
    not win with them."""
    keys = ["Return"] + opening_keys(first_easy_mines(NOON % 86400))
    with tempfile.TemporaryDirectory() as directory:
        # The driver says which Enter wins.
        script = "wait 4\n" + "".join(driver_script([k]) + ("said\n" if k == "Return" else "") for k in keys)
        with open(os.path.join(directory, "win.script"), "w") as f:
            f.write(script)
        said = subprocess.run([driver, "win.script"], cwd=directory, capture_output=True, text=True,
                              timeout=60).stdout.splitlines()
        won = [n for n, line in enumerate(said) if "all mines found" in line]
        if not won:
            return None, None
        # said[0] comes after the menu's Enter: the n-th line after the (n+1)-th Return.
        returns = [n for n, k in enumerate(keys) if k == "Return"]
        keys = keys[:returns[won[0]] + 1]
        with open(os.path.join(directory, "entry.script"), "w") as f:
            f.write("wait 4\n" + driver_script(keys) + "key Space\n" + (f"type {typed}\n" if typed else "")
                    + "".join(f"key 0x{code:02X}\n" for code in typed_codes) + "snap entry.png\n")
        subprocess.run([driver, "entry.script"], cwd=directory, check=True, capture_output=True, timeout=60)
        return keys, read_picture(os.path.join(directory, "entry.png"))
