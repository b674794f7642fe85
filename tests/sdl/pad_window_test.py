#!/usr/bin/env python3
"""A pad in the real window: the desktop game on a private X server, played with
SDL's virtual joystick (tests/sdl/pad_window.cpp) from the main menu into a game
and back, then ended from the menu with the pad alone.

    pad_window_test.py PAD_WINDOW_PROGRAM"""

import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xwindow import XServer, window_point  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from checks import check, report  # noqa: E402


def at(image, x, y):
    """The palette index of the game pixel (x, y) of the 640x480 picture."""
    return image.index(*window_point(image.width, image.height, 640, 480, x, y))


def menu(image):
    """The menu's markers, START GAME to END GAME: red for the one chosen."""
    return [at(image, 240, 186 + 48 * i) for i in range(4)]


def red_on_board(image):
    return sum(1 for y in range(100, 340, 2) for x in range(180, 460, 2) if at(image, x, y) == 4)


class Pad:
    def __init__(self, server, program, directory):
        self.process = subprocess.Popen([program, directory], cwd=directory, env=server.env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.server = server
        self.window = server.find_window()

    def do(self, command, answered=True):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        if not answered:
            return
        answer = self.process.stdout.readline()
        if answer != f"done {command}\n":
            raise AssertionError(f"the pad answered {answer!r} to {command!r}")

    def press(self, button, condition, what):
        self.do(f"press {button}")
        self.server.wait_for(self.window, condition, what=what)

    def first_press(self, button, condition, what, tries=10):
        """Presses the button until the picture shows what it should: the game
        opens a pad once SDL tells it one came, which may be after the press."""
        for _ in range(tries):
            self.do(f"press {button}")
            deadline = time.monotonic() + 2
            while time.monotonic() < deadline:
                if condition(self.server.capture(self.window)):
                    return
                time.sleep(0.05)
        self.server.wait_for(self.window, condition, timeout=0, what=what)


def main():
    program = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as directory, XServer() as server:
        pad = Pad(server, program, directory)
        try:
            server.wait_for(pad.window, lambda im: menu(im) == [4, 7, 7, 7], timeout=20, what="the main menu")
            pad.do("plug")
            pad.first_press("down", lambda im: menu(im) == [7, 4, 7, 7], "GAME OPTIONS chosen with the d-pad")
            pad.press("up", lambda im: menu(im) == [4, 7, 7, 7], "START GAME chosen again")
            pad.press("a", lambda im: at(im, 215, 125) == 8, "the board after A")
            before = red_on_board(server.capture(pad.window))
            pad.press("x", lambda im: red_on_board(im) > before, "a flag put with X")
            pad.press("b", lambda im: menu(im) == [4, 7, 7, 7], "the menu after B gave the game up")
            pad.press("up", lambda im: menu(im) == [7, 7, 7, 4], "END GAME chosen")
            pad.do("press start", answered=False)  # the game may end before the button is up
            status = pad.process.wait(timeout=20)
            check(status == 0, f"END GAME with Start: status {status}")
        finally:
            if pad.process.poll() is None:
                pad.process.kill()
            _, err = pad.process.communicate()
        check(err == "", f"the game wrote {err!r}")
    return report("pad window")


if __name__ == "__main__":
    sys.exit(main())
