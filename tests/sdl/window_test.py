#!/usr/bin/env python3
"""The desktop game in a real window on a private X server: real keys, pictures of
the window compared with what the game draws, and the ways the program ends.

    window_test.py SAPPERON [SAPPERON_HEADLESS [FIXED_CLOCK_LIBRARY]]

With the script driver given, the game's own pictures (Ctrl+F5) are also compared
with the driver's pictures of the same screens; with the library that stops the
game's wall clock as well, a game is won in the window on a board the test knows."""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from won_game import keys_to_name_entry, stopped_clock  # noqa: E402
from xwindow import ScreenPixel, XServer, read_picture, scaled_differences, window_point  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from checks import check, failures  # noqa: E402

HIGHSCORE_FILE = "SAPPERON.HIG"


class Game:
    """One run of the game in its own window."""

    def __init__(self, server, program, directory, options=(), env=None, streams=True):
        """With streams False the game starts with descriptors 0, 1 and 2 closed."""
        self.server, self.directory = server, directory
        self.screenshots = []  # the names of the pictures Ctrl+F5 wrote, in order
        pipe = subprocess.PIPE if streams else None
        self.process = subprocess.Popen([program, "--dir", directory, *options], cwd=directory,
                                        env=dict(server.env, **(env or {})), stdout=pipe, stderr=pipe, text=True,
                                        preexec_fn=None if streams else close_standard_streams)
        self.window = server.find_window()

    def shot(self):
        return self.server.capture(self.window)

    def keys(self, *names):
        self.server.keys(self.window, *names)

    def picture_index(self, image, picture_width, picture_height, x, y):
        wx, wy = window_point(image.width, image.height, picture_width, picture_height, x, y)
        return image.index(wx, wy)

    def wait_graphics(self, condition, what):
        """Waits until the window shows a graphics screen for which
        condition(index_at) holds, index_at(x, y) giving the palette index the
        window shows for screen pixel (x, y)."""
        return self.server.wait_for(
            self.window, lambda im: condition(lambda x, y: self.picture_index(im, 640, 480, x, y)), what=what)

    def screenshot(self):
        """The game's own picture of its screen (Ctrl+F5) and the name it wrote."""
        before = set(os.listdir(self.directory))
        self.keys("ctrl+F5")
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            new = sorted(n for n in set(os.listdir(self.directory)) - before
                         if n.startswith("sapperon-") and n.endswith(".png"))
            if new:
                self.screenshots.append(new[0])
                return self.read_whole_picture(os.path.join(self.directory, new[0])), new[0]
            time.sleep(0.02)
        raise AssertionError("Ctrl+F5 wrote no picture")

    @staticmethod
    def read_whole_picture(path, timeout=5):
        """Reads a picture that may still be being written."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                picture = read_picture(path)
                if len(picture.data) == picture.width * picture.height * 3:
                    return picture
            except (subprocess.CalledProcessError, ValueError, IndexError):
                pass
            if time.monotonic() > deadline:
                raise AssertionError(f"{path} is not a whole picture")
            time.sleep(0.05)

    def matches_own_picture(self, skip=None, tries=6):
        """The window shows the game's own picture, scaled and centred on black.
        Blinking and the clock may change between the two pictures, so a few
        tries are allowed."""
        differing = None
        for _ in range(tries):
            before = self.shot()
            picture, name = self.screenshot()
            after = self.shot()
            differing = min(scaled_differences(before, picture, skip), scaled_differences(after, picture, skip))
            if differing == 0:
                return picture, name
        check(False, f"the window differs from the game's picture in {differing} pixels")
        return picture, name

    def highscore_bytes(self):
        with open(os.path.join(self.directory, HIGHSCORE_FILE), "rb") as f:
            return f.read()

    def wait_end(self, timeout):
        try:
            self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            return None
        return self.process.returncode

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        out, err = self.process.communicate()
        return out, err


def close_standard_streams():
    for fd in (0, 1, 2):
        os.close(fd)


# --- the script driver's pictures of the same screens --------------------------------

HEADLESS_SCRIPT = """\
snap title.png
wait 3
snap menu.png
key Down
snap menu_down.png
key Up
key Enter
snap board.png
key Right
snap board_right.png
"""


def headless_pictures(driver):
    if not driver:
        return None
    directory = tempfile.mkdtemp(prefix="sapperon-headless-")
    with open(os.path.join(directory, "session.script"), "w") as f:
        f.write(HEADLESS_SCRIPT)
    subprocess.run([driver, "session.script"], cwd=directory, check=True, capture_output=True, timeout=60)
    return {name: read_picture(os.path.join(directory, name + ".png"))
            for name in ("title", "menu", "menu_down", "board", "board_right")}


def same_graphics(picture, expected, skip=None):
    """How many pixels of two 640x480 pictures differ."""
    differing = 0
    for y in range(480):
        if picture.row(y) == expected.row(y):
            continue
        for x in range(640):
            if picture.rgb(x, y) != expected.rgb(x, y) and not (skip and skip(x, y)):
                differing += 1
    return differing


def text_cells_differing(picture, expected):
    """The cells in which a 720x400 text picture (9-pixel cells) and a 640x400
    one (8-pixel cells) differ in their first eight columns."""
    cells = set()
    for y in range(400):
        for column in range(80):
            for i in range(8):
                if picture.rgb(column * 9 + i, y) != expected.rgb(column * 8 + i, y):
                    cells.add((y // 16 + 1, column + 1, y % 16))
    return cells


def in_clock(x, y):
    # The digits of the running TIME on the status line (columns 51 to 57 of row 60).
    return y >= 472 and 400 <= x < 456


# --- the checks ----------------------------------------------------------------------------

def check_no_display(program):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    with tempfile.TemporaryDirectory() as directory:
        result = subprocess.run([program, "--dir", directory], cwd=directory, env=env, capture_output=True,
                                text=True, timeout=30)
        left = os.listdir(directory)
    lines = result.stderr.splitlines()
    check(result.returncode == 1, f"without a display the exit status is {result.returncode}, not 1")
    check(len(lines) == 1 and lines[0].startswith("sapperon: cannot open a window: ")
          and len(lines[0]) > len("sapperon: cannot open a window: "),
          f"without a display stderr is {result.stderr!r}")
    check(left == [], f"without a display the game left {left}")


def title_shown(game, image):
    # Cell (1, 29), the first of the red version box, is a space in red; the "O" of
    # the disk check's "OK" (row 6, column 22) has its left column lit in row 5.
    return (game.picture_index(image, 720, 400, 28 * 9 + 4, 8) == 4
            and game.picture_index(image, 720, 400, 21 * 9, 5 * 16 + 5) == 15)


def cursor_only(cells):
    """Whether the differing text pixels, as (row, column, pixel row in the cell),
    are those of the text cursor alone: the underline in pixel rows 13 and 14 of
    one cell."""
    return len({(r, c) for r, c, _ in cells}) <= 1 and all(y in (13, 14) for _, _, y in cells)


def wait_title(game, timeout=10):
    """The window's picture once it shows the whole title screen.  The title shows
    for the three seconds of the pause only, and a busy machine may take most of
    them to start ImageMagick twice: the window is read directly, and its picture
    that showed the title is the one the checks compare."""
    pixels = ScreenPixel(game.server.display)
    try:
        deadline = time.monotonic() + timeout
        while True:
            image = pixels.window(game.window)
            if title_shown(game, image):
                return image
            if time.monotonic() > deadline:
                raise AssertionError("timed out waiting for the title screen")
            time.sleep(0.01)
    finally:
        pixels.close()


def check_title(game, expected):
    title = wait_title(game)
    check(title.width == 1280 and title.height == 960, f"the window is {title.width}x{title.height}, not 1280x960")
    # The game's picture at once, while the title screen is still there.
    picture, _ = game.screenshot()
    if not check((picture.width, picture.height) == (720, 400),
                 f"the text screen's picture is {picture.width}x{picture.height}, not 720x400"):
        return
    cells = set()

    def note(x, y):
        cells.add((y // 16 + 1, x // 9 + 1, y % 16))
        return True

    differing = scaled_differences(title, picture, note)
    check(differing == 0 and cursor_only(cells),
          f"the window differs from the game's picture of the title screen in the cells {sorted(cells)[:10]} "
          f"and {differing} pixels besides")

    def cell_colours(row, column):
        return {picture.index((column - 1) * 9 + x, (row - 1) * 16 + y) for x in range(9) for y in range(16)}

    check(cell_colours(1, 29) == {4}, "cell (1, 29) is not a red space")
    check(cell_colours(1, 30) == {4, 14}, "cell (1, 30) is not yellow on red")
    check(picture.index(29 * 9 + 3, 16) == 8 and picture.index(29 * 9 + 3, 31) == 0,
          "cell (2, 30) is not an upper half block in dark grey")
    check(cell_colours(3, 2) <= {1, 15} and 1 in cell_colours(3, 2), "cell (3, 2) is not on the blue bar")
    check(all(cell_colours(6, c) <= {0, 15} for c in range(2, 24)) and 15 in cell_colours(6, 2),
          "row 6 is not white on black")
    if expected:
        cells = text_cells_differing(picture, expected["title"])
        check(cursor_only(cells), f"the title screen differs from the script driver's in the cells "
                                  f"{sorted({(r, c) for r, c, _ in cells})[:10]}")


def menu_selected(index_at):
    return [index_at(240, 186 + 48 * i) for i in range(4)]


def check_menu(game, expected):
    game.wait_graphics(lambda at: menu_selected(at) == [4, 7, 7, 7], "the main menu")
    picture, _ = game.matches_own_picture()
    check(game.screenshots == [f"sapperon-{n:03}.png" for n in range(1, len(game.screenshots) + 1)],
          f"the screenshots are named {game.screenshots}")
    if expected:
        check(same_graphics(picture, expected["menu"]) == 0, "the menu differs from the script driver's")
    # In other window sizes the picture fills the window by the rule, centred, every
    # game pixel shown exactly at its centre.
    for width, height in ((800, 700), (1000, 500), (1366, 768), (1200, 900)):
        game.server.resize(game.window, width, height)
        try:
            # (A slow build may take a moment to draw the new size.)
            game.server.wait_for(game.window, lambda im, w=width, h=height: (im.width, im.height) == (w, h)
                                 and scaled_differences(im, picture) == 0, what=f"the window at {width}x{height}")
        except AssertionError:
            check(False, f"the menu is not shown right at {width}x{height}")
    game.server.resize(game.window, 1280, 960)
    game.server.wait_for(game.window, lambda im: (im.width, im.height) == (1280, 960), what="the window back")

    # Alt+Enter (full screen and back) is the window's: the menu does not take it as Enter.
    game.keys("alt+Return", "alt+Return")
    time.sleep(0.5)
    game.wait_graphics(lambda at: menu_selected(at) == [4, 7, 7, 7], "the menu after Alt+Enter")
    check(game.process.poll() is None, "the game ended at Alt+Enter")
    game.server.wait_for(game.window, lambda im: (im.width, im.height) == (1280, 960), what="the window back")

    game.keys("Down")
    game.wait_graphics(lambda at: menu_selected(at) == [7, 4, 7, 7], "GAME OPTIONS selected")
    if expected:
        picture, _ = game.screenshot()
        check(same_graphics(picture, expected["menu_down"]) == 0, "the menu after Down differs from the driver's")
    game.keys("Up", "Up")
    game.wait_graphics(lambda at: menu_selected(at) == [7, 7, 7, 4], "END GAME selected after Up from the top")
    game.keys("Down")
    game.wait_graphics(lambda at: menu_selected(at) == [4, 7, 7, 7], "START GAME selected after Down from the end")


def check_board(game, expected):
    game.keys("Return")
    # The EASY board: the frame from (210, 120), the cursor's yellow outline on the first cell.
    game.wait_graphics(lambda at: at(215, 125) == 8 and at(239, 140) == 14 and at(259, 140) == 15
                       and at(259, 149) == 7, "the EASY board")
    picture, _ = game.matches_own_picture()
    if expected:
        check(same_graphics(picture, expected["board"], in_clock) == 0, "the board differs from the driver's")
    game.keys("Right")
    game.wait_graphics(lambda at: at(239, 140) == 15 and at(259, 140) == 14, "the cursor on the second cell")
    if expected:
        picture, _ = game.screenshot()
        check(same_graphics(picture, expected["board_right"], in_clock) == 0,
              "the board after Right differs from the driver's")


def window_title(game):
    return game.server.run("xdotool", "getwindowname", str(game.window)).stdout.strip()


def wait_window_title(game, expected, timeout=2):
    deadline = time.monotonic() + timeout
    while window_title(game) != expected and time.monotonic() < deadline:
        time.sleep(0.05)
    return window_title(game) == expected


def check_screenshot_title(game):
    """Ctrl+F5 says in the window's title what it saved and in which folder, for
    three seconds."""
    _, name = game.screenshot()
    told = f"SAPPERON - {name} saved in {game.directory}"
    check(wait_window_title(game, told), f"after Ctrl+F5 the title is {window_title(game)!r}")
    time.sleep(3.2)
    check(window_title(game) == "SAPPERON", f"three seconds after Ctrl+F5 the title is {window_title(game)!r}")
    return told


def only_saved_in_full_screen(err, directory):
    """What a game that saved screenshots in full screen writes on standard error:
    a line for each, naming the folder, and nothing else."""
    return all(re.fullmatch(r"sapperon: sapperon-\d{3}\.png saved in " + re.escape(directory), line)
               for line in err.splitlines())


def run_with_window_manager(program):
    """Under a window manager: the first window on a 1366x768 display (960x720,
    where no whole multiple above 1 fits), full screen there, and a 1200x900 window
    on a larger display, each showing every game pixel at its centre.  In full
    screen what Ctrl+F5 saved is also said on standard error, and in the title
    again once the window is back."""
    with tempfile.TemporaryDirectory() as directory:
        with XServer(1366, 768, window_manager=True) as server:
            game = Game(server, program, directory)
            try:
                game.wait_graphics(lambda at: menu_selected(at) == [4, 7, 7, 7], "the main menu")
                first = game.shot()
                check((first.width, first.height) == (960, 720),
                      f"the first window on 1366x768 is {first.width}x{first.height}, not 960x720")
                game.matches_own_picture()
                game.keys("alt+Return")
                game.server.wait_for(game.window, lambda im: (im.width, im.height) == (1366, 768),
                                     what="full screen at 1366x768")
                time.sleep(0.3)
                game.matches_own_picture()
                told = check_screenshot_title(game)
                game.keys("alt+Return")
                game.server.wait_for(game.window, lambda im: (im.width, im.height) == (960, 720),
                                     what="the window back at 960x720")
                check(wait_window_title(game, told), f"back in the window the title is {window_title(game)!r}")
                game.keys("alt+Return")
                game.server.wait_for(game.window, lambda im: (im.width, im.height) == (1366, 768),
                                     what="full screen again")
                game.keys("Return")
                game.wait_graphics(lambda at: at(215, 125) == 8, "the board in full screen")
                game.matches_own_picture(skip=lambda x, y: in_clock(x, y))
            finally:
                out, err = game.stop()
            check(only_saved_in_full_screen(err, directory) and told.replace("SAPPERON - ", "sapperon: ") in err,
                  f"in full screen the game wrote {err!r} on standard error")
        with XServer(1600, 1200, window_manager=True) as server:
            game = Game(server, program, directory)
            try:
                game.wait_graphics(lambda at: menu_selected(at) == [4, 7, 7, 7], "the main menu")
                game.server.resize(game.window, 1200, 900)
                game.server.wait_for(game.window, lambda im: (im.width, im.height) == (1200, 900),
                                     what="the window at 1200x900")
                time.sleep(0.3)
                game.matches_own_picture()
            finally:
                game.stop()


def run_without_shared_memory(program):
    """On an X server without shared memory (MIT-SHM) the window draws through
    SDL's own surface, full screen as in the first window: the menu and the board
    there as the game's own pictures."""
    with tempfile.TemporaryDirectory() as directory:
        with XServer(1366, 768, window_manager=True, options=("-extension", "MIT-SHM")) as server:
            game = Game(server, program, directory)
            try:
                game.wait_graphics(lambda at: menu_selected(at) == [4, 7, 7, 7], "the main menu without MIT-SHM")
                game.matches_own_picture()
                game.keys("alt+Return")
                game.server.wait_for(game.window, lambda im: (im.width, im.height) == (1366, 768),
                                     what="full screen at 1366x768 without MIT-SHM")
                time.sleep(0.3)
                game.keys("Return")
                game.wait_graphics(lambda at: at(215, 125) == 8, "the board in full screen without MIT-SHM")
                game.matches_own_picture(skip=lambda x, y: in_clock(x, y))
            finally:
                out, err = game.stop()
            check(only_saved_in_full_screen(err, directory), f"without MIT-SHM the game wrote {err!r}")


def steady_shot(game, timeout=5):
    """The window once two captures in a row agree: the picture the game settled on."""
    deadline = time.monotonic() + timeout
    last = game.shot()
    while True:
        time.sleep(0.15)
        shot = game.shot()
        if shot.data == last.data or time.monotonic() > deadline:
            return shot
        last = shot


def shots_of_a_flood(program, fixed_clock, options):
    """Whole-window pictures, full screen at 1366x768, of the same game (the
    stopped clock deals the same mine): the main menu, the options screen, the
    30 x 21 board with one mine, the board after the Enter on its first cell,
    which floods it, the menu after the key that leaves the won board and the
    menu with its next entry chosen."""
    with tempfile.TemporaryDirectory() as directory:
        with XServer(1366, 768, window_manager=True, options=options) as server:
            game = Game(server, program, directory, env=stopped_clock(fixed_clock))
            try:
                game.wait_graphics(lambda at: menu_selected(at) == [4, 7, 7, 7], "the main menu")
                game.keys("alt+Return")
                server.wait_for(game.window, lambda im: (im.width, im.height) == (1366, 768), what="full screen")
                time.sleep(0.3)
                shots = [steady_shot(game)]
                game.keys("Down", "Return")
                time.sleep(0.3)
                shots.append(steady_shot(game))
                # WIDTH and HEIGHT to the largest, MINES to the fewest, back to START GAME.
                game.keys("Down", *["Right"] * 22, "Down", *["Right"] * 13, "Down", *["Left"] * 160, "Escape")
                game.wait_graphics(lambda at: menu_selected(at) == [4, 7, 7, 7], "the menu after the options")
                game.keys("Return")
                game.wait_graphics(lambda at: menu_selected(at) != [4, 7, 7, 7] and at(310, 230) == 7, "the board")
                shots.append(steady_shot(game))
                game.keys("Return")
                time.sleep(0.3)
                shots.append(steady_shot(game))
                # A key leaves the won board for the menu, drawn over what the
                # server filled, and the menu's next entry is chosen.
                game.keys("space")
                game.wait_graphics(lambda at: menu_selected(at) == [4, 7, 7, 7], "the menu after the game")
                time.sleep(0.3)
                shots.append(steady_shot(game))
                game.keys("Down")
                time.sleep(0.3)
                shots.append(steady_shot(game))
                return shots
            finally:
                game.stop()


def run_shared_memory_as_surface(program, fixed_clock):
    """The window that keeps its pixels in memory shared with the X server, and
    has the server fill the large areas of one colour, shows every display pixel
    as the window that draws through SDL's surface does (the scaling's edges
    included): the same game on an X server with and without MIT-SHM."""
    if not fixed_clock:
        return
    shared = shots_of_a_flood(program, fixed_clock, ())
    surface = shots_of_a_flood(program, fixed_clock, ("-extension", "MIT-SHM"))
    check(shared[2].data != shared[3].data, "shared memory: the Enter on the board changed nothing")
    check(len(shared) == len(surface) == 6, "shared memory: a picture is missing")
    moments = ("the menu", "the options", "the board", "the flooded board", "the menu after the game", "the next entry")
    for what, a, b in zip(moments, shared, surface):
        differing = sum(1 for i in range(0, len(a.data), 3) if a.data[i:i + 3] != b.data[i:i + 3])
        check(differing == 0, f"{what}: {differing} display pixels differ between shared memory and SDL's surface")


def run_session(server, program, expected):
    """Start-up, menu, a game, back to the menu and END GAME."""
    with tempfile.TemporaryDirectory() as directory:
        game = Game(server, program, directory)
        try:
            check_title(game, expected)
            check_menu(game, expected)
            check_board(game, expected)
            game.keys("Escape")
            game.wait_graphics(lambda at: menu_selected(at) == [4, 7, 7, 7], "the menu after Esc")
            before = game.highscore_bytes()
            check(len(before) == 6144, f"the highscore file holds {len(before)} bytes, not 6144")
            game.keys("Up", "Return")
            status = game.wait_end(10)
            check(status == 0, f"END GAME ends the program with status {status}")
            check(game.highscore_bytes() == before, "END GAME changed the highscore file")
        finally:
            out, err = game.stop()
        check(err == "" and out == "", f"the game wrote {out!r} {err!r}")


def run_closed(server, program, when):
    """The window closed on the title screen or during a game ends the program at
    once, with the highscore file as it was."""
    with tempfile.TemporaryDirectory() as directory:
        game = Game(server, program, directory)
        try:
            if when == "title":
                wait_title(game)
                time.sleep(0.5)
            else:
                game.wait_graphics(lambda at: menu_selected(at) == [4, 7, 7, 7], "the main menu")
                game.keys("Return")
                game.wait_graphics(lambda at: at(215, 125) == 8, "the board")
            before = game.highscore_bytes()
            started = time.monotonic()
            game.server.close_window(game.window)
            status = game.wait_end(10)
            took = time.monotonic() - started
            check(status == 0, f"closing the window on the {when} screen: exit status {status}")
            check(took < 2.0, f"closing the window on the {when} screen took {took:.2f} s")
            after = game.highscore_bytes()
            check(len(after) == 6144 and after == before,
                  f"closing the window on the {when} screen changed the highscore file")
        finally:
            out, err = game.stop()
        check(err == "" and out == "", f"the game wrote {out!r} {err!r}")


# --- stop signals and closed standard streams ----------------------------------------------

def run_signalled(server, program, number, when, driver, fixed_clock):
    """SIGTERM, SIGINT and SIGHUP end the game as closing the window does, at once,
    with exit status 128 + the signal and the highscore file as it was: on the
    menu, during a game, and in the name entry of a won game."""
    where = f"{signal.Signals(number).name} {when}"
    env = {}
    if when == "in the name entry":
        if not driver:
            return
        keys, entry = keys_to_name_entry(driver)
        if not check(keys is not None, f"{where}: the script driver does not win the board of the stopped clock"):
            return
        env = stopped_clock(fixed_clock)
    with tempfile.TemporaryDirectory() as directory:
        game = Game(server, program, directory, env=env)
        try:
            game.wait_graphics(lambda at: menu_selected(at) == [4, 7, 7, 7], "the main menu")
            if when == "in a game":
                game.keys("Return")
                game.wait_graphics(lambda at: at(215, 125) == 8, "the board")
            elif when == "in the name entry":
                game.keys(*keys, "space")
                server.type_text(game.window, "Half")
                for _ in range(10):
                    time.sleep(0.3)
                    if same_graphics(game.screenshot()[0], entry) == 0:
                        break
                else:
                    check(False, f"{where}: the window does not show the script driver's name entry")
            before = game.highscore_bytes()
            started = time.monotonic()
            game.process.send_signal(number)
            status = game.wait_end(10)
            took = time.monotonic() - started
            check(status == 128 + number, f"{where}: exit status {status}")
            check(took < 2.0, f"{where}: the game took {took:.2f} s to end")
            after = game.highscore_bytes()
            check(len(after) == 6144 and after == before, f"{where}: the highscore file changed")
        finally:
            out, err = game.stop()
        check(err == "" and out == "", f"{where}: the game wrote {out!r} {err!r}")


def run_dead_keys(server, program, driver, fixed_clock):
    """Accented letters come into the name field through dead keys and the
    Compose key, as the input method of the X display composes them."""
    if not driver:
        return
    # "Half", then e acute (code 130) and n tilde (164).
    keys, entry = keys_to_name_entry(driver, "Half", typed_codes=(0x82, 0xA4))
    if not check(keys is not None, "dead keys: the script driver does not win the board of the stopped clock"):
        return
    # The compose table of the usual UTF-8 locales.
    env = dict(stopped_clock(fixed_clock), LANG="C.UTF-8", LC_ALL="", LC_CTYPE="")
    with tempfile.TemporaryDirectory() as directory:
        game = Game(server, program, directory, env=env)
        try:
            game.wait_graphics(lambda at: menu_selected(at) == [4, 7, 7, 7], "the main menu")
            game.keys(*keys, "space")
            server.type_text(game.window, "Half")
            game.keys("dead_acute", "e", "Multi_key", "asciitilde", "n")
            for _ in range(10):
                time.sleep(0.3)
                if same_graphics(game.screenshot()[0], entry) == 0:
                    break
            else:
                check(False, "the name field does not show the letters typed through dead keys and Compose")
        finally:
            game.stop()


def run_without_streams(server, program):
    """Started with descriptors 0 to 2 closed, the game plays and ends as ever,
    and nothing lands in its files."""
    with tempfile.TemporaryDirectory() as directory:
        game = Game(server, program, directory, streams=False)
        try:
            game.wait_graphics(lambda at: menu_selected(at) == [4, 7, 7, 7], "the main menu without streams")
            game.keys("Return")
            game.wait_graphics(lambda at: at(215, 125) == 8, "the board without streams")
            game.keys("Escape")
            game.wait_graphics(lambda at: menu_selected(at) == [4, 7, 7, 7], "the menu after Esc without streams")
            before = game.highscore_bytes()
            game.keys("Up", "Return")
            status = game.wait_end(10)
            check(status == 0, f"END GAME without streams: exit status {status}")
            check(len(before) == 6144 and game.highscore_bytes() == before,
                  "without streams the highscore file is not the 6144 bytes start-up wrote")
            check(sorted(os.listdir(directory)) == [HIGHSCORE_FILE], f"without streams the game left "
                                                                     f"{sorted(os.listdir(directory))}")
        finally:
            game.stop()


def run_without_speech_service(server, program):
    """--speak where no speech service answers: one line on standard error, and the
    game plays as it does without speech; the choice is kept for the next run."""
    with tempfile.TemporaryDirectory() as directory:
        # A service address that leads nowhere (and so no service is started either).
        nowhere = {"SPEECHD_ADDRESS": "unix_socket:" + os.path.join(directory, "no-speechd.sock"),
                   "LSAN_OPTIONS": server.env["LSAN_OPTIONS"] + ":fast_unwind_on_malloc=0"}
        game = Game(server, program, directory, ["--speak"], nowhere)
        try:
            game.wait_graphics(lambda at: menu_selected(at) == [4, 7, 7, 7], "the main menu with --speak")
            game.keys("Down")
            game.wait_graphics(lambda at: menu_selected(at) == [7, 4, 7, 7], "the selection moved with --speak")
            game.keys("Down", "Down", "Return")
            status = game.wait_end(10)
            check(status == 0, f"END GAME with --speak: exit status {status}")
        finally:
            out, err = game.stop()
        lines = err.splitlines()
        check(out == "" and len(lines) == 1 and lines[0].startswith("sapperon: speech is unavailable (")
              and lines[0].endswith("(--no-speak stops trying)"),
              f"--speak without a speech service wrote {out!r} {err!r}")
        with open(os.path.join(directory, "settings")) as settings:
            check(settings.read() == "speak on\n", "--speak was not kept")


def run_modern_rules(server, program):
    """--rules=modern: the title says so, and keeps saying so in the next run, which
    was given no --rules; the choice sits beside the speech choice in the settings."""
    with tempfile.TemporaryDirectory() as directory:
        for options in (["--rules=modern", "--no-speak"], []):
            game = Game(server, program, directory, options)
            try:
                game.wait_graphics(lambda at: menu_selected(at) == [4, 7, 7, 7], "the main menu, modern rules")
                check(window_title(game) == "SAPPERON - modern rules", f"the title is {window_title(game)!r}")
                game.keys("Up", "Return")
                status = game.wait_end(10)
                check(status == 0, f"END GAME under modern rules: exit status {status}")
            finally:
                game.stop()
        with open(os.path.join(directory, "settings")) as settings:
            check(settings.read() == "speak off\nrules modern\n", "--rules=modern was not kept beside the speech")


class SpeechService:
    """A private speech-dispatcher whose one output module writes what it is to say,
    a line a sentence, into a file instead of a sound card (sound goes to ALSA's
    null device)."""

    def __init__(self, directory):
        self.said_path = os.path.join(directory, "said.txt")
        self.socket = os.path.join(directory, "speechd.sock")
        config = os.path.join(directory, "config")
        os.makedirs(os.path.join(config, "modules"))
        with open(os.path.join(config, "speechd.conf"), "w") as f:
            f.write('AudioOutputMethod "alsa"\nAddModule "recorder" "sd_generic" "recorder.conf"\n'
                    'DefaultModule recorder\n')
        with open(os.path.join(config, "modules", "recorder.conf"), "w") as f:
            f.write("GenericExecuteSynth \"printf '%s\\\\n' \\'$DATA\\' >> " + self.said_path + "\"\n"
                    'AddVoice "en" "MALE1" "en"\n')
        home = os.path.join(directory, "home")
        os.makedirs(home)
        with open(os.path.join(home, ".asoundrc"), "w") as f:
            f.write("pcm.!default { type null }\n")
        self.process = subprocess.Popen(
            ["speech-dispatcher", "-s", "-t", "0", "-c", "unix_socket", "-S", self.socket, "-C", config,
             "-L", directory, "-P", os.path.join(directory, "speechd.pid")],
            env=dict(os.environ, HOME=home), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while not os.path.exists(self.socket) and time.monotonic() < deadline and self.process.poll() is None:
            time.sleep(0.05)

    def said(self):
        try:
            with open(self.said_path) as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def wait_said(self, text, timeout=10):
        deadline = time.monotonic() + timeout
        while text not in self.said() and time.monotonic() < deadline:
            time.sleep(0.05)
        return text in self.said()

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def run_with_speech_service(server, program):
    """--speak with speech-dispatcher running: the phrases reach it, each key's as
    one message, and the game plays on as before."""
    if shutil.which("speech-dispatcher") is None:
        print("skipped: speech-dispatcher is not installed")
        return
    with tempfile.TemporaryDirectory() as directory:
        service = SpeechService(directory)
        try:
            check(os.path.exists(service.socket), "the speech service did not start")
            game = Game(server, program, directory, ["--speak"], {"SPEECHD_ADDRESS": "unix_socket:" + service.socket})
            try:
                check(service.wait_said("MAIN MENU, START GAME, 1 of 4"), f"the menu was not said: {service.said()!r}")
                game.keys("Down")
                check(service.wait_said("GAME OPTIONS, 2 of 4"), f"the move was not said: {service.said()!r}")
                game.keys("Return")
                check(service.wait_said("GAME OPTIONS, LEVEL EASY, 1 of 5"),
                      f"the options were not said: {service.said()!r}")
                game.wait_graphics(lambda at: at(240, 162) == 4, "the options screen with speech")
                game.keys("Escape", "Up", "Return")
                status = game.wait_end(10)
                check(status == 0, f"END GAME with speech: exit status {status}")
            finally:
                out, err = game.stop()
            check(out == "" and err == "", f"the game with speech wrote {out!r} {err!r}")
            check(service.said().startswith("SAPPERON Version 1.00."),
                  f"the title screen was not said first: {service.said()!r}")
        finally:
            service.stop()


def wait_for_files(directory, names, timeout=10):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if all(os.path.exists(os.path.join(directory, n)) for n in names):
            return True
        time.sleep(0.05)
    return False


def run_saved_game(server, program, driver, play_back=True):
    """Ctrl+F6 on the menu after a game given up keeps it as a replay and a GIF,
    and says so in the title; the replay, run by the script driver, ends on the
    board as the window showed it before the Esc; --replay plays it back in the
    window until a key (play_back: where the game has the option)."""
    if not driver:
        return
    with tempfile.TemporaryDirectory() as directory:
        game = Game(server, program, directory)
        try:
            game.wait_graphics(lambda at: menu_selected(at) == [4, 7, 7, 7], "the main menu")
            game.keys("Return")
            game.wait_graphics(lambda at: at(215, 125) == 8, "the board")
            # A flag, a question mark and moves: nothing that could hit a mine.
            game.keys("space", "Right", "Right", "Down", "space", "space")
            time.sleep(1.3)
            game.keys("Down")
            time.sleep(0.3)
            board, _ = game.screenshot()
            game.keys("Escape")
            game.wait_graphics(lambda at: menu_selected(at) == [4, 7, 7, 7], "the menu after Esc")
            game.keys("ctrl+F6")
            names = ["sapperon-001.replay", "sapperon-001.gif"]
            check(wait_for_files(directory, names), f"Ctrl+F6 wrote {sorted(os.listdir(directory))}")
            title = server.run("xdotool", "getwindowname", str(game.window)).stdout.strip()
            check(title == f"SAPPERON - sapperon-001.replay and .gif saved in {directory}",
                  f"the title after Ctrl+F6 is {title!r}")
            # During the next game Ctrl+F6 keeps the game that ended, never the one in play.
            game.keys("Return")
            game.wait_graphics(lambda at: at(215, 125) == 8, "the next board")
            game.keys("ctrl+F6")
            again = ["sapperon-002.replay", "sapperon-002.gif"]
            check(wait_for_files(directory, again), f"Ctrl+F6 in a game wrote {sorted(os.listdir(directory))}")
        finally:
            out, err = game.stop()
        check(err == "" and out == "", f"the game wrote {out!r} {err!r}")
        with open(os.path.join(directory, names[0])) as first, open(os.path.join(directory, again[0])) as second:
            check(first.read() == second.read(), "Ctrl+F6 during a game kept another game than the one that ended")
        with open(os.path.join(directory, names[1]), "rb") as f:
            check(f.read(10) == b"GIF89a\x80\x02\xe0\x01", "the GIF is not a 640x480 GIF89a")
        replay_path = os.path.join(directory, names[0])
        with open(replay_path) as f:
            replay = f.read()
        check("given up after" in replay, "the replay does not say the game was given up")
        with tempfile.TemporaryDirectory() as run_directory:
            with open(os.path.join(run_directory, "check.script"), "w") as f:
                f.write(replay + "snap final.png\n")
            subprocess.run([driver, "check.script"], cwd=run_directory, check=True, capture_output=True, timeout=60)
            final = read_picture(os.path.join(run_directory, "final.png"))
        check(same_graphics(final, board, in_clock) == 0, "the replay does not end on the board the window showed")
        if not play_back:
            return

        # Played back in the window: the board comes, and any key ends it.
        process = subprocess.Popen([program, "--dir", directory, "--replay", replay_path], cwd=directory,
                                   env=server.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        try:
            window = server.find_window()
            server.wait_for(window, lambda im: Game.picture_index(None, im, 640, 480, 215, 125) == 8,
                            what="the replayed board")
            server.keys(window, "x")
            process.wait(timeout=10)
            check(process.returncode == 0, f"--replay ended with status {process.returncode}")
        finally:
            if process.poll() is None:
                process.kill()
            out, err = process.communicate()
        check(err == "" and out == "", f"--replay wrote {out!r} {err!r}")


def main():
    program = os.path.abspath(sys.argv[1])
    driver = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 and sys.argv[2] else None
    fixed_clock = os.path.abspath(sys.argv[3]) if len(sys.argv) > 3 else None
    check_no_display(program)
    expected = headless_pictures(driver)
    with XServer() as server:
        run_session(server, program, expected)
        run_closed(server, program, "title")
        run_closed(server, program, "board")
        for number, when in ((signal.SIGTERM, "on the menu"), (signal.SIGINT, "in a game"),
                             (signal.SIGHUP, "in the name entry")):
            run_signalled(server, program, number, when, driver if fixed_clock else None, fixed_clock)
        run_without_streams(server, program)
        run_dead_keys(server, program, driver, fixed_clock)
        run_without_speech_service(server, program)
        run_modern_rules(server, program)
        run_saved_game(server, program, driver)
        run_with_speech_service(server, program)
    run_with_window_manager(program)
    run_without_shared_memory(program)
    run_shared_memory_as_surface(program, fixed_clock)
    if failures:
        print(f"{len(failures)} checks failed")
        return 1
    print("all window checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
