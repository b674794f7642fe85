#!/usr/bin/env python3
"""Stops the game dead at every moment at which it changes SAPPERON.HIG and checks
that the file is then whole: byte for byte one of the states the file goes through
in an undisturbed run, and that the next start of the game goes on from it.

    crash_test.py SAPPERON_HEADLESS KILL_AT_CALL_LIBRARY

The library (kill_at_call.c) is preloaded and sends the game SIGKILL just before
the N-th call that changes a file (optionally after writing half of a pwrite)."""
import os
import shutil
import signal
import subprocess
import sys
import tempfile

HEADLESS, SHIM = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
NAME = "SAPPERON.HIG"

# Start-up with its disk check, then END GAME.
QUIT = """text 6 2 22
key Down 3
key Enter
"""

# Start-up, a won EASY game with a new record, the tables, then END GAME.
WIN = """mines 1 2 3 4 5 6 7 8 9 10
key Enter
key Down 8
key Enter
key Space
type Crash Tester
key Enter
key Enter
key Down 3
key Enter
"""


def record(time, name, date=b"01.02.2030", clock=b"10:20:30"):
    data = time.ljust(4)[:4] + name.ljust(25)[:25] + date + clock
    return data + bytes(128 - len(data))


# A full file with entries in every table; record 48 differs from record 1, so
# that the start-up's rewrite of it changes the file.
FULL = b"".join(
    record(b"%d" % (10 * n), b"Player %d" % n) if n % 16 != 0 else record(b"9999", b"Guard %d" % n)
    for n in range(1, 49))

failures = []


def run(directory, script, env_extra=None):
    script_path = os.path.join(directory, "..", os.path.basename(directory) + ".script")
    with open(script_path, "w") as out:
        out.write(script)
    env = dict(os.environ)
    env.pop("KILL_AT_CALL", None)
    if env_extra:
        env.update(env_extra)
        env["LD_PRELOAD"] = SHIM
    result = subprocess.run([HEADLESS, script_path], cwd=directory, env=env, capture_output=True, timeout=60)
    return result


def content(directory):
    path = os.path.join(directory, NAME)
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        return f.read()


def prepare(root, label, initial):
    directory = os.path.join(root, label)
    shutil.rmtree(directory, ignore_errors=True)
    os.makedirs(directory)
    if initial is not None:
        with open(os.path.join(directory, NAME), "wb") as f:
            f.write(initial)
    return directory


def after_start_up(root, state):
    """The file as one undisturbed start-up leaves it, starting from `state`."""
    directory = prepare(root, "reference", state)
    result = run(directory, QUIT)
    if result.returncode != 0:
        raise SystemExit("reference run failed: %r" % result)
    return content(directory)


def scenario(root, label, initial, script, states):
    """Kills the run of `script` on `initial` at each of its moments."""
    directory = prepare(root, label + "-count", initial)
    count_file = os.path.join(root, "count")
    if os.path.exists(count_file):
        os.remove(count_file)
    # KILL_AT_CALL 0 never kills: the run counts its moments.
    result = run(directory, script, {"KILL_AT_CALL": "0", "KILL_COUNT_FILE": count_file})
    if result.returncode != 0:
        raise SystemExit("%s: the undisturbed run failed: %r" % (label, result))
    final = content(directory)
    if final != states[-1]:
        failures.append("%s: the undisturbed run left another file than expected" % label)
    with open(count_file) as f:
        moments = int(f.read())
    kills = 0
    for n in range(1, moments + 1):
        for torn in ("0", "1"):
            directory = prepare(root, label, initial)
            result = run(directory, script, {"KILL_AT_CALL": str(n), "KILL_TORN": torn})
            where = "%s, killed at call %d%s" % (label, n, " during a torn write" if torn == "1" else "")
            if result.returncode != -signal.SIGKILL:
                failures.append("%s: the game was not killed (exit %s)" % (where, result.returncode))
                continue
            kills += 1
            left = content(directory)
            if left not in states:
                failures.append("%s: the file is none of the states it passes through (%s bytes)" %
                                (where, "no" if left is None else len(left)))
                continue
            # The next start uses what is there: a whole file as it is, anything
            # less as a new one.
            expected = after_start_up(root, left)
            result = run(directory, QUIT)
            if result.returncode != 0 or result.stdout.decode() != "TESTING DISC .....: OK\n":
                failures.append("%s: the next start-up did not pass its disk check: %r" % (where, result.stdout))
            elif content(directory) != expected:
                failures.append("%s: the next start-up did not go on from the file left" % where)
    print("%s: %d moments, %d kills" % (label, moments, kills))


def main():
    root = tempfile.mkdtemp(prefix="crash-test-")
    try:
        defaults = after_start_up(root, None)
        if defaults is None or len(defaults) != 48 * 128:
            raise SystemExit("a fresh start-up did not write 48 records")
        full_started = after_start_up(root, FULL)
        scenario(root, "fresh start-up", None, QUIT, [None, b"", defaults])
        scenario(root, "start-up on a full file", FULL, QUIT, [FULL, full_started])
        # The won game's final file, from an undisturbed run.
        directory = prepare(root, "won-reference", FULL)
        run(directory, WIN)
        won = content(directory)
        if won is None or won[:16 * 128] == full_started[:16 * 128] or won[16 * 128:] != full_started[16 * 128:]:
            raise SystemExit("the won game did not change exactly the EASY block")
        scenario(root, "new record on a full file", FULL, WIN, [FULL, full_started, won])
        directory = prepare(root, "won-fresh-reference", None)
        run(directory, WIN)
        won_fresh = content(directory)
        scenario(root, "new record on a fresh file", None, WIN, [None, b"", defaults, won_fresh])
    finally:
        shutil.rmtree(root, ignore_errors=True)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
