#!/usr/bin/env python3
"""The Debian package as a packager and a player meet it: its name, control
fields and lintian's verdict, the same bytes from two packs, no placeholder in
any file; unpacked into a temporary root (dpkg-deb -x), the menu entry, the
metadata, the manual page and the icons pass their validators;
the unpacked game answers --version, --help and a bad option, and in a window on
a private X server starts to the main menu and ends with END GAME, its highscore
file in the user's data folder of a temporary XDG_DATA_HOME.

    package_test.py BUILD_DIR VERSION"""

import filecmp
import glob
import gzip
import os
import re
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "sdl"))
from xwindow import XServer, window_point  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from checks import check, report  # noqa: E402

ICON_SIZES = (16, 32, 48, 64, 128, 256)
SOURCE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
# What must never ship: the placeholders of a package nobody has published, and
# terms other than the game's licence (written as patterns, so that the tree
# itself holds none of them).
PLACEHOLDERS = re.compile(r"example\.(org|com|net)|org\.example\.|All rights[ ]reserved|LicenseRef-")
# lintian's tags for a package whose maintainer has no address (none was given
# at configure time: SAPPERON_MAINTAINER, or DEBEMAIL); with one there are none.
NO_ADDRESS_TAGS = {"malformed-contact", "syntax-error-in-debian-changelog"}


def run(*args, **kwargs):
    return subprocess.run(list(args), capture_output=True, text=True, timeout=300, **kwargs)


def check_package(deb, version):
    fields = {name: run("dpkg-deb", "-f", deb, name).stdout.strip()
              for name in ("Package", "Version", "Architecture", "Section", "Depends")}
    check(os.path.basename(deb) == f"sapperon_{version}_amd64.deb", f"the package is named {deb}")
    check(fields["Package"] == "sapperon" and fields["Version"] == version and fields["Architecture"] == "amd64",
          f"the control fields are {fields}")
    check(fields["Section"] == "games", f"the section is {fields['Section']!r}")
    # Worked out from the program by dpkg-shlibdeps, with versions.
    check("libsdl2-2.0-0 (>=" in fields["Depends"] and "libc6 (>=" in fields["Depends"],
          f"the dependencies are {fields['Depends']!r}")
    maintainer = run("dpkg-deb", "-f", deb, "Maintainer").stdout.strip()
    check(maintainer and not PLACEHOLDERS.search(maintainer), f"the maintainer is {maintainer!r}")
    # The C++ runtime is the system's, as every other library is.
    check("libstdc++6 (>=" in fields["Depends"], f"the dependencies lack libstdc++6: {fields['Depends']!r}")

    lintian = run("lintian", "--pedantic", "--info", "--tag-display-limit", "0", deb)
    allowed = set() if "<" in maintainer else NO_ADDRESS_TAGS
    tags = [line for line in lintian.stdout.splitlines() if re.match(r"[EWIPX]: ", line)]
    unexpected = [line for line in tags if line.split()[2] not in allowed]
    check(not unexpected, f"lintian --pedantic --info: {unexpected}{lintian.stderr}")


def check_no_placeholder(root):
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            opener = gzip.open if name.endswith(".gz") else open
            with opener(path, "rb") as f:
                found = PLACEHOLDERS.search(f.read().decode("latin-1"))
            check(not found, f"{os.path.relpath(path, root)} holds {found and found.group(0)!r}")
    # cpack's own check of the staged files refuses one.
    script = os.path.join(SOURCE_DIR, "package", "check_staged_files.cmake")
    result = run("cmake", f"-DCPACK_TEMPORARY_INSTALL_DIRECTORY={root}", "-P", script)
    check(result.returncode == 0, f"the staged files' check refuses the package: {result.stderr}")
    with tempfile.TemporaryDirectory() as staged:
        with open(os.path.join(staged, "notes"), "w") as f:
            f.write("Homepage: https://sapperon.example" + ".org\n")
        result = run("cmake", f"-DCPACK_TEMPORARY_INSTALL_DIRECTORY={staged}", "-P", script)
        check(result.returncode != 0 and "notes" in result.stderr,
              f"the staged files' check lets a placeholder through: {result.stderr}")


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def check_files(root, version):
    share = os.path.join(root, "usr", "share")
    desktop = os.path.join(share, "applications", "sapperon.desktop")
    result = run("desktop-file-validate", desktop)
    check(result.returncode == 0 and result.stdout == "", f"desktop-file-validate: {result.stdout}{result.stderr}")
    with open(desktop) as f:
        entry = f.read()
    check("Categories=Game;LogicGame;\n" in entry and "Icon=sapperon\n" in entry and "Exec=sapperon\n" in entry,
          "the menu entry's categories, icon or command")
    check(re.search(r"^Keywords=(.*;)?minesweeper;", entry, re.M), "the menu entry's keywords lack minesweeper")

    metainfo = glob.glob(os.path.join(share, "metainfo", "*.metainfo.xml"))
    check(len(metainfo) == 1, f"the metadata files: {metainfo}")
    for path in metainfo:
        # The one note allowed: the ID's top-level domain, .invalid, is not a
        # known one (the game owns no domain; see package/CMakeLists.txt).
        result = run("appstreamcli", "validate", "--pedantic", "--no-net", path)
        notes = [line for line in result.stdout.splitlines() if re.match(r"[EWIP]: ", line)]
        check(result.returncode == 0 and all("cid-maybe-not-rdns invalid." in line for line in notes),
              f"appstreamcli validate --pedantic: {result.stdout}{result.stderr}")
        component = ElementTree.parse(path).getroot()
        keywords = [k.text for k in component.iterfind("keywords/keyword")]
        controls = [c.text for c in component.iterfind("supports/control")]
        release = component.find(f"releases/release[@version='{version}']")
        check("minesweeper" in keywords and controls == ["keyboard", "gamepad"],
              f"the metadata's keywords {keywords} or controls {controls}")
        check(release is not None and release.find("description/p") is not None,
              "the metadata's release and its notes")

    manual = os.path.join(share, "man", "man6", "sapperon.6.gz")
    result = run("man", "--warnings", "-E", "ascii", "-l", manual, env=dict(os.environ, MANWIDTH="80"))
    check(result.returncode == 0 and result.stderr == "", f"man --warnings: {result.stderr}")
    page = re.sub(".\b", "", result.stdout)  # no bold or underlining
    for part in ("--dir DIR", "--fullscreen", "--speak", "--no-speak", "--help", "--version", "-h, --help",
                 "-v, --version", "--replay FILE", "--scale MODE", "SAPPERON.HIG", "sapperon-NNN.png",
                 "sapperon-NNN.replay", "sapperon-NNN.gif", "~/.local/share/sapperon", "XDG_DATA_HOME", "Space",
                 "Esc", "Alt+Enter", "Ctrl+F5", "Ctrl+F6", "Backspace", "FILES", "SEE ALSO", "AUTHORS", "MIT"):
        check(part in page, f"the manual page names {part}")

    with gzip.open(os.path.join(share, "doc", "sapperon", "changelog.gz"), "rt") as f:
        top = f.readline()
    check(top.startswith(f"sapperon ({version}) "), f"the changelog's last entry is {top!r}")

    for size in ICON_SIZES:
        path = os.path.join(share, "icons", "hicolor", f"{size}x{size}", "apps", "sapperon.png")
        check(os.path.exists(path) and png_size(path) == (size, size), f"the {size} px icon: {path}")
    svg = ElementTree.parse(os.path.join(share, "icons", "hicolor", "scalable", "apps", "sapperon.svg")).getroot()
    rects = svg.findall("{http://www.w3.org/2000/svg}rect")
    check(svg.get("viewBox") == "0 0 16 16" and sum(int(r.get("width")) for r in rects) == 256,
          "the scalable icon is the 16-pixel art, every pixel covered once")


def check_command_line(program, version):
    result = run(program, "--version")
    check(result.returncode == 0 and result.stdout == f"sapperon {version}\n", f"--version: {result}")
    for option in ("--help", "-h"):
        result = run(program, option, env=dict(os.environ, HOME="/home/ann", XDG_DATA_HOME="relative"))
        check(result.returncode == 0 and "--dir DIR" in result.stdout and "~/.local/share/sapperon" in result.stdout
              and all(len(line) <= 79 for line in result.stdout.splitlines()), f"{option}: {result}")
    with open("/dev/full", "w") as full:
        result = subprocess.run([program, "--version"], stdout=full, stderr=subprocess.PIPE, text=True, timeout=60)
    check(result.returncode == 1 and "cannot write" in result.stderr, f"--version >/dev/full: {result}")
    result = run(program, "--no-such-option")
    check(result.returncode == 2 and result.stdout == "" and result.stderr.count("\n") == 1
          and "--no-such-option" in result.stderr, f"a bad option: {result}")


def menu_shown(server, window):
    """Waits for the main menu with START GAME chosen (its bar red, the others grey)."""
    def shown(image):
        at = [image.index(*window_point(image.width, image.height, 640, 480, 240, 186 + 48 * i)) for i in range(4)]
        return at == [4, 7, 7, 7]
    server.wait_for(window, shown, timeout=20, what="the main menu")


def play_to_end(server, program, data_home, home, options=()):
    """Starts the unpacked game as a desktop menu does (no options but those
    given, in the home folder), waits for the menu and takes END GAME; gives the
    exit status and what the game wrote."""
    env = dict(server.env, XDG_DATA_HOME=data_home, HOME=home)
    process = subprocess.Popen([program, *options], cwd=home, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               text=True)
    try:
        window = server.find_window()
        icon = run("xprop", "-id", str(window), "_NET_WM_ICON", env=env).stdout
        check("Icon (64 x 64)" in icon, "the window shows the game's icon")
        menu_shown(server, window)
        server.keys(window, "Up", "Return")
        status = process.wait(timeout=20)
    finally:
        if process.poll() is None:
            process.kill()
        out, err = process.communicate()
    return status, out, err


def check_game(server, program):
    with tempfile.TemporaryDirectory() as temp:
        home = os.path.join(temp, "home")
        os.mkdir(home)
        data_home = os.path.join(temp, "data")
        status, out, err = play_to_end(server, program, data_home, home)
        check(status == 0 and out == "" and err == "", f"END GAME: status {status}, wrote {out!r} {err!r}")
        highscores = os.path.join(data_home, "sapperon", "SAPPERON.HIG")
        check(os.path.exists(highscores) and os.path.getsize(highscores) == 6144,
              "the highscore file is made in the user's data folder")
        check(os.listdir(home) == [], f"the game left {os.listdir(home)} in the folder it was started in")

        # A data folder that cannot be made: one line of explanation, the game
        # goes on (without highscores) and ends as usual.
        blocked = os.path.join(temp, "blocked")
        with open(blocked, "w"):
            pass
        status, out, err = play_to_end(server, program, blocked, home)
        check(status == 0 and err == f"sapperon: cannot make the folder {blocked}: Not a directory\n",
              f"with no data folder: status {status}, wrote {err!r}")

        # --dir to a folder that is not there yet: made, and the scores kept in it.
        new_folder = os.path.join(temp, "new", "games")
        status, out, err = play_to_end(server, program, data_home, home, ("--dir", new_folder))
        check(status == 0 and err == "" and os.path.getsize(os.path.join(new_folder, "SAPPERON.HIG")) == 6144,
              f"--dir to a new folder: status {status}, wrote {err!r}, made {os.listdir(temp)}")


def main():
    build_dir, version = sys.argv[1], sys.argv[2]
    debs = glob.glob(os.path.join(build_dir, "sapperon_*.deb"))
    if not check(len(debs) == 1, f"cpack made {debs}"):
        return 1
    check_package(debs[0], version)
    first = os.path.join(build_dir, "first-pack.deb")
    check(os.path.exists(first) and filecmp.cmp(first, debs[0], shallow=False),
          "two packs of the same build differ")
    with tempfile.TemporaryDirectory() as root:
        subprocess.run(["dpkg-deb", "-x", debs[0], root], check=True)
        check_no_placeholder(root)
        check_files(root, version)
        program = os.path.join(root, "usr", "games", "sapperon")
        needed = run("readelf", "-d", program).stdout
        check("[libstdc++.so.6]" in needed and "[libgcc_s.so.1]" in needed,
              "the game links libstdc++ and libgcc as shared libraries")
        check_command_line(program, version)
        with XServer() as server:
            check_game(server, program)
    return report("package")


if __name__ == "__main__":
    sys.exit(main())
