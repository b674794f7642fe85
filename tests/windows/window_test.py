#!/usr/bin/env python3
"""The Windows game in a real window under Wine on a private X server: the
desktop game's window checks that hold for it (the title screen, the menu at
several window sizes, Alt+Enter, a board, END GAME, closing the window, Ctrl+F6
saving the last game as a replay and a GIF, --speak where no voice speaks (as
under Wine) and the choices kept beside it), with the game's own pictures
compared with the script driver's.

    window_test.py SAPPERON SAPPERON_HEADLESS     (each starts its program under Wine)"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "sdl"))
import window_test  # noqa: E402
from xwindow import XServer  # noqa: E402


def main():
    program = os.path.abspath(sys.argv[1])
    driver = os.path.abspath(sys.argv[2])
    expected = window_test.headless_pictures(driver)
    with XServer() as server:
        window_test.run_session(server, program, expected)
        window_test.run_closed(server, program, "title")
        window_test.run_closed(server, program, "board")
        window_test.run_saved_game(server, program, driver, play_back=False)
        window_test.run_without_speech_service(server, program)
        window_test.run_modern_rules(server, program)
    if window_test.failures:
        print(f"{len(window_test.failures)} checks failed")
        return 1
    print("all window checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
