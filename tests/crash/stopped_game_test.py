#!/usr/bin/env python3
"""A game stopped (SIGSTOP) half way through its save, while it holds the lock of
SAPPERON.HIG, costs no other game its entry.

    stopped_game_test.py SAPPERON_HEADLESS KILL_AT_CALL_LIBRARY

The library (kill_at_call.c) stops the first game just before the rename of its
save, with its lock held.  Meanwhile three more games start, win and save under
names of their own, and end: each waits for the lock as long as a game waits,
then starts without it, keeps its entry waiting and ends.  After
SAPPERON_STOP_SECONDS (12 unless set; 30 for the long run) the first game is
continued.  Each waiting game says that its entry waits.  When all games have
ended, the file holds every game's entry, is 48 whole records, and nothing is
left beside it."""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from checks import check, failures  # noqa: E402

HEADLESS = os.path.abspath(sys.argv[1])
SHIM = os.path.abspath(sys.argv[2])
NAME = "SAPPERON.HIG"
STOP_SECONDS = float(os.environ.get("SAPPERON_STOP_SECONDS", "12"))


def win(name, seconds):
    """The disk check, an EASY game won after `seconds`, the name, END GAME."""
    return f"""text 6 2 22
mines 1 2 3 4 5 6 7 8 9 10
key Enter
key Down 8
wait {seconds}
key Enter
key Space
type {name}
key Enter
said
key Enter
key Down 3
key Enter
expect-end
"""


def start(directory, label, script, env_extra=None):
    path = os.path.join(os.path.dirname(directory), label + ".script")
    with open(path, "w") as out:
        out.write(script)
    env = dict(os.environ)
    env.update(env_extra or {})
    # In a process group of its own, which this test keeps from being orphaned:
    # the system hangs up a stopped process whose group is (when the test itself
    # runs in the background of a shell that ended).
    return subprocess.Popen([HEADLESS, path], cwd=directory, env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True, preexec_fn=os.setpgrp)


def stopped(pid):
    with open("/proc/%d/stat" % pid) as f:
        return f.read().rsplit(")", 1)[1].split()[0] == "T"


def main():
    root = tempfile.mkdtemp(prefix="stopped-game-test-")
    try:
        directory = os.path.join(root, "games")
        os.makedirs(directory)
        # A start-up of its own first: the file as every game finds it.
        if start(directory, "start-up", "wait 4\n").wait() != 0:
            raise SystemExit("the first start-up failed")
        # Its start-up's write is the first rename, its save's the second.
        first = start(directory, "stopped", win("Stopped", 30), {"LD_PRELOAD": SHIM, "STOP_AT_RENAME": "2"})
        deadline = time.monotonic() + 30
        while not stopped(first.pid) and first.poll() is None and time.monotonic() < deadline:
            time.sleep(0.01)
        if not check(first.poll() is None and stopped(first.pid), "the first game did not stop in its save"):
            first.kill()
            return 1
        stopped_at = time.monotonic()
        others = [start(directory, "game-%d" % k, win("Waited %d" % k, 10 + k)) for k in range(3)]
        # The stop lasts its length, or until the others ended when that is later.
        while time.monotonic() < stopped_at + STOP_SECONDS:
            time.sleep(0.05)
        ended_before = sum(game.poll() is not None for game in others)
        first.send_signal(signal.SIGCONT)
        names = ["Stopped"] + ["Waited %d" % k for k in range(3)]
        for name, game in zip(names, [first] + others):
            out, err = game.communicate(timeout=60)
            check(game.returncode == 0 and out.startswith("TESTING DISC .....: OK"),
                  "%s: exit %s, output %r, errors %r" % (name, game.returncode, out, err))
            # The player hears (and a window's title shows) that the entry waits.
            told = "your entry waits and is saved as soon as the file is free" in out
            check(told == (name != "Stopped"), "%s: what the game said after the name: %r" % (name, out))
        with open(os.path.join(directory, NAME), "rb") as f:
            content = f.read()
        check(len(content) == 48 * 128, "the file is %d bytes long" % len(content))
        kept = [content[n * 128 + 4:n * 128 + 29].decode("cp437").strip() for n in range(16)]
        check(kept[:4] == ["Waited 0", "Waited 1", "Waited 2", "Stopped"], "the EASY table holds %s" % kept)
        check(os.listdir(directory) == [NAME], "the folder holds %s" % sorted(os.listdir(directory)))
        print("a game stopped for %.0f s in its save: %d of 3 other games ended meanwhile%s"
              % (STOP_SECONDS, ended_before, "" if failures else ", no entry lost"))
    finally:
        shutil.rmtree(root, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
