#!/usr/bin/env python3
"""Stops the game dead at every moment at which it changes SAPPERON.HIG or takes
or lets go of its lock, and checks that the file is then whole: byte for byte one
of the states the file goes through in an undisturbed run, and that the next
start of the game goes on from it.

    crash_test.py SAPPERON_HEADLESS KILL_AT_CALL_LIBRARY [SCENARIO ...]

The library (kill_at_call.c) is preloaded and sends the game SIGKILL just before
the N-th call that changes a file (optionally after writing half of a pwrite).
Every moment of every scenario (or of those named) is tried; with
SAPPERON_CRASH_KILLS=N, N more kills follow at moments drawn at random from all
of them, from the seed SAPPERON_CRASH_SEED (printed, so that a failure can be
played again).  After each kill the next start-up leaves no file but SAPPERON.HIG
in the folder: the copies killed games left are removed.

The scenario "in place" saves in a folder the game may not write, so that it
changes the file in place: there a kill in the middle of a write may leave some
records old and some new (what that way gives up), so a torn write only has to
leave 48 whole records that the next start-up takes."""
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from other_users import reachable_copies  # noqa: E402

HEADLESS, SHIM = reachable_copies(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]))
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


# Set by the "in place" scenario: the game runs as a user who may write the file
# but not its folder (the tests' own user, or nobody when they run as root).
AS_USER = {}


def run(directory, script, env_extra=None):
    script_path = os.path.join(directory, "..", os.path.basename(directory) + ".script")
    with open(script_path, "w") as out:
        out.write(script)
    env = dict(os.environ)
    env.pop("KILL_AT_CALL", None)
    if env_extra:
        env.update(env_extra)
        env["LD_PRELOAD"] = SHIM
    result = subprocess.run([HEADLESS, script_path], cwd=directory, env=env, capture_output=True, timeout=60,
                            **AS_USER)
    return result


def content(directory):
    path = os.path.join(directory, NAME)
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        return f.read()


def prepare(root, label, initial):
    directory = os.path.join(root, label)
    if os.path.exists(directory):
        os.chmod(directory, 0o755)
        shutil.rmtree(directory)
    os.makedirs(directory)
    if initial is not None:
        path = os.path.join(directory, NAME)
        with open(path, "wb") as f:
            f.write(initial)
        if AS_USER:
            os.chown(path, AS_USER["user"], AS_USER["group"])
    if AS_USER or READ_ONLY_FOLDER[0]:
        os.chmod(directory, 0o555)
    return directory


READ_ONLY_FOLDER = [False]


def after_start_up(root, state):
    """The file as one undisturbed start-up leaves it, starting from `state`."""
    directory = prepare(root, "reference", state)
    result = run(directory, QUIT)
    if result.returncode != 0:
        raise SystemExit("reference run failed: %r" % result)
    return content(directory)


class Scenario:
    def __init__(self, label, initial, script, states, in_place=False):
        self.label, self.initial, self.script, self.states, self.in_place = label, initial, script, states, in_place
        self.moments = 0


def set_in_place(on):
    """The game then runs in a folder it may not write (as nobody when we are root)."""
    AS_USER.clear()
    READ_ONLY_FOLDER[0] = on
    if on and os.geteuid() == 0:
        AS_USER.update(user=65534, group=65534)


def count_moments(root, sc):
    directory = prepare(root, sc.label + "-count", sc.initial)
    count_file = os.path.join(root, "counts", "count")
    if os.path.exists(count_file):
        os.remove(count_file)
    # KILL_AT_CALL 0 never kills: the run counts its moments.
    result = run(directory, sc.script, {"KILL_AT_CALL": "0", "KILL_COUNT_FILE": count_file})
    if result.returncode != 0:
        raise SystemExit("%s: the undisturbed run failed: %r" % (sc.label, result))
    if content(directory) != sc.states[-1]:
        failures.append("%s: the undisturbed run left another file than expected" % sc.label)
    with open(count_file) as f:
        sc.moments = int(f.read())


def kill_once(root, sc, n, torn):
    """Kills the run of the scenario's script at its n-th moment; True if it died."""
    directory = prepare(root, sc.label, sc.initial)
    result = run(directory, sc.script, {"KILL_AT_CALL": str(n), "KILL_TORN": torn})
    where = "%s, killed at call %d%s" % (sc.label, n, " during a torn write" if torn == "1" else "")
    if result.returncode != -signal.SIGKILL:
        failures.append("%s: the game was not killed (exit %s)" % (where, result.returncode))
        return False
    left = content(directory)
    if left not in sc.states and not (sc.in_place and torn == "1" and left is not None and len(left) == 48 * 128):
        failures.append("%s: the file is none of the states it passes through (%s bytes)" %
                        (where, "no" if left is None else len(left)))
        return True
    # The next start uses what is there: a whole file as it is, anything
    # less as a new one.
    expected = after_start_up(root, left)
    result = run(directory, QUIT)
    if result.returncode != 0 or result.stdout.decode() != "TESTING DISC .....: OK\n":
        failures.append("%s: the next start-up did not pass its disk check: %r" % (where, result.stdout))
    elif content(directory) != expected:
        failures.append("%s: the next start-up did not go on from the file left" % where)
    # Nor does a copy the kill left outlive the next start-up.
    left_over = sorted(name for name in os.listdir(directory) if name != NAME)
    if left_over:
        failures.append("%s: the next start-up left %s beside the file" % (where, left_over))
    return True


def with_scenario(sc, work):
    set_in_place(sc.in_place)
    try:
        return work()
    finally:
        set_in_place(False)


def reference(root, label, initial, script):
    directory = prepare(root, label, initial)
    run(directory, script)
    return content(directory)


def main():
    chosen = sys.argv[3:]
    root = tempfile.mkdtemp(prefix="crash-test-")
    os.chmod(root, 0o755)
    os.makedirs(os.path.join(root, "counts"))
    os.chmod(os.path.join(root, "counts"), 0o777)
    try:
        defaults = after_start_up(root, None)
        if defaults is None or len(defaults) != 48 * 128:
            raise SystemExit("a fresh start-up did not write 48 records")
        full_started = after_start_up(root, FULL)
        # The won game's final file, from an undisturbed run.
        won = reference(root, "won-reference", FULL, WIN)
        if won is None or won[:16 * 128] == full_started[:16 * 128] or won[16 * 128:] != full_started[16 * 128:]:
            raise SystemExit("the won game did not change exactly the EASY block")
        won_fresh = reference(root, "won-fresh-reference", None, WIN)
        set_in_place(True)
        won_in_place = reference(root, "won-in-place-reference", FULL, WIN)
        set_in_place(False)
        if won_in_place != won:
            raise SystemExit("the won game in place left another file than beside a copy")
        scenarios = [
            Scenario("fresh start-up", None, QUIT, [None, b"", defaults]),
            Scenario("start-up on a full file", FULL, QUIT, [FULL, full_started]),
            Scenario("new record on a full file", FULL, WIN, [FULL, full_started, won]),
            Scenario("new record on a fresh file", None, WIN, [None, b"", defaults, won_fresh]),
            Scenario("in place", FULL, WIN, [FULL, full_started, won], in_place=True),
        ]
        scenarios = [sc for sc in scenarios if not chosen or sc.label in chosen]
        total = 0
        for sc in scenarios:
            with_scenario(sc, lambda: count_moments(root, sc))
            kills = 0
            for n in range(1, sc.moments + 1):
                for torn in ("0", "1"):
                    kills += with_scenario(sc, lambda: kill_once(root, sc, n, torn))
            print("%s: %d moments, %d kills" % (sc.label, sc.moments, kills))
            total += kills
        more = int(os.environ.get("SAPPERON_CRASH_KILLS", "0"))
        if more:
            seed = int(os.environ.get("SAPPERON_CRASH_SEED", str(random.randrange(1 << 30))))
            rng = random.Random(seed)
            kills = 0
            for _ in range(more):
                sc = rng.choice(scenarios)
                n, torn = rng.randint(1, sc.moments), rng.choice("01")
                kills += with_scenario(sc, lambda: kill_once(root, sc, n, torn))
            print("seed %d: %d kills at random moments" % (seed, kills))
            total += kills
        print("%d kills in all" % total)
    finally:
        for path, dirs, _ in os.walk(root):
            for d in dirs:
                os.chmod(os.path.join(path, d), 0o755)
        shutil.rmtree(root, ignore_errors=True)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
