#!/usr/bin/env python3
"""Games that share one SAPPERON.HIG, started and saving at the same moment, lose
no entry.

    shared_file_test.py SAPPERON_HEADLESS

For 2, 4 and 8 games in one folder, SAPPERON_SHARED_ROUNDS rounds (10 unless
set): every game starts up, wins an EASY and a MEDIUM game, saves both under a
name of its own and reads the tables screen after each save.  The games wait
behind named pipes that hold their scripts and are let go together.  Afterwards
the file is 48 whole records, each table holds every game's entry in the order
of their times, and every entry any tables screen showed is in the file."""
import os
import shutil
import subprocess
import sys
import tempfile

HEADLESS = os.path.abspath(sys.argv[1])
NAME = "SAPPERON.HIG"
ROUNDS = int(os.environ.get("SAPPERON_SHARED_ROUNDS", "10"))

EASY_MINES = "mines 72 73 74 75 76 77 78 79 80 81"
# The last 40 cells of the 16 x 16 board: one Enter on the top-left cell wins.
MEDIUM_MINES = "mines " + " ".join(str(n) for n in range(217, 257))


def tables_lines(first_row):
    return "".join("text %d 21.5 25\n" % (first_row + k) for k in range(1, 16))


def script(easy_name, easy_time, medium_name, medium_time):
    return f"""{EASY_MINES}
key Enter
wait {easy_time + 0.5}
key Enter
key Space
key Backspace 30
type {easy_name}
key Enter
{tables_lines(5)}key Enter
key Down
key Enter
key Right
key Esc
{MEDIUM_MINES}
key Enter
wait {medium_time + 0.5}
key Enter
key Space
key Backspace 30
type {medium_name}
key Enter
{tables_lines(24)}key Enter
key Down 3
key Enter
expect-end
"""


def records(content):
    return [content[i:i + 128] for i in range(0, len(content), 128)]


def one_round(root, games, number, start_with_file, failures):
    directory = os.path.join(root, "games-%d-round-%d" % (games, number))
    os.makedirs(directory)
    if start_with_file:
        shutil.copy(os.path.join(root, "defaults", NAME), directory)
    where = "%d games, round %d" % (games, number)
    names = {"easy": [], "medium": []}
    pipes, runs = [], []
    for game in range(games):
        easy, medium = "G%dR%dE" % (game, number), "G%dR%dM" % (game, number)
        names["easy"].append(easy)
        names["medium"].append(medium)
        pipe = os.path.join(root, "%s-%d.script" % (os.path.basename(directory), game))
        os.mkfifo(pipe)
        pipes.append((pipe, script(easy, 2 + game, medium, 20 + game)))
        runs.append(subprocess.Popen([HEADLESS, pipe], cwd=directory, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE))
    # Each game waits in its open of the pipe; they go as one when the scripts come.
    for pipe, text in pipes:
        with open(pipe, "w") as out:
            out.write(text)
    shown = set()
    for game, run in enumerate(runs):
        out, err = run.communicate(timeout=120)
        if run.returncode != 0:
            failures.append("%s: game %d ended with %d: %s" % (where, game, run.returncode, err.decode().strip()))
            continue
        lines = [line.strip() for line in out.decode().split("\n")[:30]]
        for table, own in ((lines[:15], names["easy"][game]), (lines[15:], names["medium"][game])):
            if own not in table:
                failures.append("%s: game %d's tables did not show its entry %s" % (where, game, own))
            shown.update(name for name in table if name)
    with open(os.path.join(directory, NAME), "rb") as f:
        content = f.read()
    if len(content) != 48 * 128:
        failures.append("%s: the file is %d bytes long" % (where, len(content)))
        return
    kept = [r[4:29].decode("cp437").strip() for r in records(content)]
    for level, first in (("easy", 0), ("medium", 16)):
        block = [name for name in kept[first:first + 15] if name != "Noname"]
        # The times grow with the game's number, and so do the places.
        if block != names[level]:
            failures.append("%s: the %s table holds %s, not %s" % (where, level, block, names[level]))
    for n in (16, 32, 48):
        if records(content)[n - 1][:4] != b"9999":
            failures.append("%s: record %d is not empty" % (where, n))
    lost = shown - set(kept)
    if lost:
        failures.append("%s: entries shown but not in the file: %s" % (where, sorted(lost)))
    shutil.rmtree(directory)


def main():
    root = tempfile.mkdtemp(prefix="shared-file-test-")
    failures = []
    try:
        os.makedirs(os.path.join(root, "defaults"))
        start_up = os.path.join(root, "start-up.script")
        with open(start_up, "w") as out:
            out.write("wait 4\n")
        subprocess.run([HEADLESS, start_up], cwd=os.path.join(root, "defaults"), check=True, capture_output=True)
        for games in (2, 4, 8):
            for number in range(ROUNDS):
                one_round(root, games, number, number % 2 == 1, failures)
            print("%d games: %d rounds" % (games, ROUNDS))
    finally:
        shutil.rmtree(root, ignore_errors=True)
    for failure in failures[:40]:
        print("FAIL:", failure)
    if len(failures) > 40:
        print("... and %d more" % (len(failures) - 40))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
