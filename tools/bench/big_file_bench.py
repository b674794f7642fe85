#!/usr/bin/env python3
"""What a huge sparse SAPPERON.HIG costs the game: the script driver's start-up
and a save, on a 6144-byte file and on the same 48 records followed by holes up
to 1 TB, in interleaved rounds.

    tools/bench/big_file_bench.py SAPPERON_HEADLESS [ROUNDS]

Prints, for each file and each run (start-up alone; start-up, a won game and its
save), the wall time of the whole process (median, minimum and maximum over the
rounds) and its peak resident memory (ru_maxrss), then the huge file's size and
allocated bytes after the last save."""
import os
import statistics
import subprocess
import sys
import tempfile
import time

TERABYTE = 1 << 40
NAME = "SAPPERON.HIG"

START_UP = "text 6 2 22\n"
SAVE = """mines 1 2 3 4 5 6 7 8 9 10
key Enter
key Down 8
key Enter
key Space
type Bench
key Enter
key Enter
key Down 3
key Enter
"""


def full_file():
    def record(n):
        data = (b"%d" % (10 * n)).ljust(4) + (b"Player %d" % n).ljust(25) + b"01.02.2030" + b"10:20:30"
        return data + bytes(128 - len(data))
    return b"".join(record(n) for n in range(1, 49))


def one_run(driver, directory, script_path, huge):
    path = os.path.join(directory, NAME)
    with open(path, "wb") as f:
        f.write(full_file())
    if huge:
        os.truncate(path, TERABYTE)
    started = time.perf_counter()
    process = subprocess.Popen([driver, script_path], cwd=directory, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    took = time.perf_counter() - started
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit("the driver failed in %s" % directory)
    return took, usage.ru_maxrss


def main():
    driver = os.path.abspath(sys.argv[1])
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 50
    with tempfile.TemporaryDirectory() as root:
        scripts = {}
        for label, text in (("start-up", START_UP), ("start-up + save", SAVE)):
            scripts[label] = os.path.join(root, label.replace(" ", "") + ".script")
            with open(scripts[label], "w") as f:
                f.write(text)
        directory = os.path.join(root, "game")
        os.makedirs(directory)
        try:
            with open(os.path.join(directory, "probe"), "wb") as probe:
                probe.truncate(TERABYTE)
            os.remove(os.path.join(directory, "probe"))
        except OSError as error:
            raise SystemExit("this file system takes no 1 TB file: %s" % error)
        results = {}
        for _ in range(rounds):
            for label, script in scripts.items():
                for huge in (False, True):
                    results.setdefault((label, huge), []).append(one_run(driver, directory, script, huge))
        for (label, huge), runs in results.items():
            times = [t * 1000 for t, _ in runs]
            print("%-16s %-12s %6.2f ms median (%.2f-%.2f), peak memory %d KB" % (
                label, "1 TB sparse" if huge else "6144 bytes", statistics.median(times), min(times), max(times),
                max(m for _, m in runs)))
        status = os.stat(os.path.join(directory, NAME))
        print("after the last save: %d bytes long, %d bytes allocated" % (status.st_size, status.st_blocks * 512))


if __name__ == "__main__":
    main()
