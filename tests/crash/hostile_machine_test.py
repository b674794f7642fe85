#!/usr/bin/env python3
"""The script driver, as a real process on the real file layer, on a machine that
makes keeping the highscores hard: a huge sparse SAPPERON.HIG, a nearly full
disk, a limit on the size of files, closed standard streams, two users sharing
the file, and stop signals.  In every case no entry the game showed is lost and
the file is never left part-written.

    hostile_machine_test.py SAPPERON_HEADLESS

Cases that need root (mounting a small tmpfs, playing two users) say that they
are skipped where that is not allowed."""
import errno
import fcntl
import os
import resource
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from checks import check, failures  # noqa: E402
from other_users import reachable_copies  # noqa: E402

HEADLESS, = reachable_copies(os.path.abspath(sys.argv[1]))
NAME = "SAPPERON.HIG"


def record(time_text, name, date=b"01.02.2030", clock=b"10:20:30"):
    data = time_text.ljust(4)[:4] + name.ljust(25)[:25] + date + clock
    return data + bytes(128 - len(data))


# A full file with entries in every table, each table ending in an empty place.
FULL = b"".join(
    record(b"%d" % (10 * n), b"Player %d" % n) if n % 16 != 0 else record(b"9999", b"Noname")
    for n in range(1, 49))

# A full file of empty places.
EMPTY_PLACES = b"".join(record(b"9999", b"Noname") for n in range(48))

# The title screen's disk check, then END GAME.
QUIT = """text 6 2 52
key Down 3
key Enter
expect-end
"""


def win(name):
    """The disk check, an EASY game won in no time, the name, the tables' first
    three places, END GAME."""
    return f"""text 6 2 52
mines 1 2 3 4 5 6 7 8 9 10
key Enter
key Down 8
key Enter
key Space
type {name}
key Enter
text 6 21.5 25
text 7 21.5 25
text 8 21.5 25
key Enter
key Down 3
key Enter
expect-end
"""


class Run:
    def __init__(self, status, out, err, peak_kb):
        self.status, self.out, self.err, self.peak_kb = status, out, err, peak_kb
        self.lines = [line.strip() for line in out.splitlines()]

    def __repr__(self):
        return "exit %s, out %r, err %r" % (self.status, self.out, self.err)


def driver(directory, script, preexec=None, streams=True, **options):
    """Runs the driver on `script` in `directory`; its exit status, output and
    peak resident memory (of the driver alone)."""
    path = os.path.join(os.path.dirname(directory), os.path.basename(directory) + ".script")
    with open(path, "w") as out:
        out.write(script)
    os.chmod(path, 0o644)
    # The output goes into files, so that the driver can be waited for here, with
    # its own use of resources.
    with tempfile.TemporaryFile("w+") as out, tempfile.TemporaryFile("w+") as err:
        process = subprocess.Popen([HEADLESS, path], cwd=directory, stdout=out if streams else None,
                                   stderr=err if streams else None, stdin=subprocess.DEVNULL, preexec_fn=preexec,
                                   **options)
        _, status, usage = os.wait4(process.pid, 0)
        process.returncode = os.waitstatus_to_exitcode(status)
        out.seek(0)
        err.seek(0)
        out, err = out.read(), err.read()
    return Run(process.returncode, out, err, usage.ru_maxrss)


def folder(root, label, content=None):
    directory = os.path.join(root, label)
    os.makedirs(directory)
    if content is not None:
        with open(os.path.join(directory, NAME), "wb") as f:
            f.write(content)
    return directory


def read(directory, name=NAME):
    with open(os.path.join(directory, name), "rb") as f:
        return f.read()


def names_in(directory):
    return sorted(os.listdir(directory))


def reference(root, label, content, script):
    """The file as an undisturbed run of `script` leaves it."""
    directory = folder(root, label, content)
    run = driver(directory, script)
    if run.status != 0:
        raise SystemExit("%s: the reference run failed: %r" % (label, run))
    return read(directory)


# --- a terabyte of holes ----------------------------------------------------------------

TERABYTE = 1 << 40


def check_sparse_file(root):
    """A 1 TB sparse file (48 records, then holes) is read and saved for the same
    memory as a 6144-byte one, and keeps its size and its holes."""
    won = reference(root, "sparse-reference", FULL, win("Big File"))
    peaks = {"small": [], "huge": []}
    for attempt in range(3):
        for kind in ("small", "huge"):
            directory = folder(root, "sparse-%s-%d" % (kind, attempt), FULL)
            path = os.path.join(directory, NAME)
            if kind == "huge":
                try:
                    os.truncate(path, TERABYTE)
                except OSError as error:
                    print("skipped: the 1 TB sparse file (%s)" % error)
                    return
                before = os.stat(path)
            run = driver(directory, win("Big File"))
            peaks[kind].append(run.peak_kb)
            if not check(run.status == 0 and run.lines[1] == "Big File",
                         "%s file: the game did not save and show its entry: %r" % (kind, run)):
                return
            if kind == "huge":
                after = os.stat(path)
                check(after.st_size == TERABYTE, "the 1 TB file is %d bytes after the save" % after.st_size)
                check(after.st_blocks == before.st_blocks,
                      "the 1 TB file holds %d blocks after the save, %d before" % (after.st_blocks, before.st_blocks))
                with open(path, "rb") as f:
                    check(f.read(len(won)) == won, "the 1 TB file's records differ from the small file's")
            else:
                check(read(directory) == won, "the small file differs from the reference")
    small, huge = min(peaks["small"]), min(peaks["huge"])
    # The same code runs on the same records; only the holes differ.
    check(huge <= small + 1024, "peak memory %d KB with the 1 TB file, %d KB with 6144 bytes" % (huge, small))
    print("1 TB sparse file: peak memory %d KB (6144 bytes: %d KB)" % (huge, small))


# --- no room for a copy: a nearly full disk, a limit on the size of files ----------------


def fill_up(directory):
    """Fills the file system of `directory` to the last byte."""
    with open(os.path.join(directory, "filler"), "wb", buffering=0) as f:
        for size in (65536, 4096, 512, 1):
            try:
                while True:
                    f.write(bytes(size))
            except OSError as error:
                if error.errno != errno.ENOSPC:
                    raise


def check_in_place_save(directory, label, run, won):
    """A save where no copy could be made: written into the file itself (the
    same file, no copy left), the entry there."""
    check(run.status == 0 and run.lines[:2] == ["TESTING DISC .....: OK", "In Place"],
          "%s: the game did not save and show its entry: %r" % (label, run))
    check(read(directory) == won, "%s: the file is not the one a save beside a copy leaves" % label)


def check_start_up_failure(directory, label, run, left):
    check(run.status == 0 and run.lines[:1] == ["DISC ERROR .......: NUMBER 61 - NO HIGHSCORES SHOWN!"],
          "%s: the title screen does not report failure 61: %r" % (label, run))
    check(names_in(directory) == left, "%s: the folder holds %s, not %s" % (label, names_in(directory), left))


def check_full_disk(root):
    """A small tmpfs filled up: a save writes the changed records in place, and a
    first start-up reports failure 61 and leaves no file behind."""
    won = reference(root, "full-disk-reference", FULL, win("In Place"))
    directory = folder(root, "full-disk")
    try:
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k,mode=0755", "tmpfs", directory], check=True,
                       capture_output=True)
    except (OSError, subprocess.CalledProcessError) as error:
        print("skipped: the full disk (cannot mount a tmpfs here: %s)" % error)
        return
    try:
        with open(os.path.join(directory, NAME), "wb") as f:
            f.write(FULL)
        fill_up(directory)
        inode = os.stat(os.path.join(directory, NAME)).st_ino
        check_in_place_save(directory, "a full disk", driver(directory, win("In Place")), won)
        check(os.stat(os.path.join(directory, NAME)).st_ino == inode, "a full disk: the file was replaced")
        check(names_in(directory) == [NAME, "filler"], "a full disk: the folder holds %s" % names_in(directory))

        os.remove(os.path.join(directory, NAME))
        fill_up(directory)
        check_start_up_failure(directory, "a full disk, no file yet", driver(directory, QUIT), ["filler"])
    finally:
        subprocess.run(["umount", directory], check=False)


def check_file_size_limit(root):
    """ulimit -f below the file's size: where the records lie within the limit, a
    save is made in place; where they do not (a first start-up, a whole file, a
    short file that would have to grow), failure 61 is reported and the folder is
    left as it was."""
    def limit(size):
        return lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (size, size))

    # Bytes of another program's past record 48 make the file longer than the limit.
    long_file = FULL + b"kept" * 2048
    won = reference(root, "limit-reference", long_file, win("In Place"))
    directory = folder(root, "limit-long", long_file)
    inode = os.stat(os.path.join(directory, NAME)).st_ino
    check_in_place_save(directory, "ulimit -f", driver(directory, win("In Place"), limit(8192)), won)
    check(os.stat(os.path.join(directory, NAME)).st_ino == inode and names_in(directory) == [NAME],
          "ulimit -f: the file was replaced or a copy was left: %s" % names_in(directory))

    for label, content in (("no file yet", None), ("a whole file", FULL), ("a short file", FULL[:16 * 128])):
        directory = folder(root, "limit-" + label.replace(" ", "-"), content)
        where = "ulimit -f, " + label
        check_start_up_failure(directory, where, driver(directory, QUIT, limit(4096)), [] if content is None else [NAME])
        check(content is None or read(directory) == content, where + ": the file was changed")


# --- closed standard streams --------------------------------------------------------------


def check_closed_streams(root):
    """Started with descriptors 0, 1 and 2 closed, the driver writes what it
    prints nowhere: not into the highscore file, which it opens while the script
    is open."""
    won = reference(root, "closed-reference", FULL, win("No Streams"))
    directory = folder(root, "closed", FULL)

    def close_streams():
        for fd in (0, 1, 2):
            os.close(fd)

    run = driver(directory, win("No Streams"), close_streams, streams=False)
    check(run.status == 0, "closed streams: exit status %s" % run.status)
    check(read(directory) == won, "closed streams: the file is not what the game saved (%d bytes)"
          % len(read(directory)))
    check(names_in(directory) == [NAME], "closed streams: the folder holds %s" % names_in(directory))


# --- two users in one group ---------------------------------------------------------------


def check_two_users(root):
    """A group-writable file in a group's folder, saved in turn by two members of
    the group (neither of them its owner's group's only user), keeps its group
    and mode, and both entries."""
    if os.geteuid() != 0:
        print("skipped: two users sharing the file (needs root)")
        return
    group, first, second = 64990, 64991, 64992
    directory = folder(root, "shared-group", FULL)
    os.chown(directory, 0, group)
    os.chmod(directory, 0o775)
    path = os.path.join(directory, NAME)
    os.chown(path, first, group)
    os.chmod(path, 0o664)
    for user, name in ((second, "Second User"), (first, "First User"), (second, "Second Again")):
        run = driver(directory, win(name), user=user, group=user, extra_groups=[group])
        status = os.stat(path)
        check(run.status == 0 and name in run.lines[1:4], "user %d did not save its entry: %r" % (user, run))
        check(status.st_gid == group and status.st_mode & 0o7777 == 0o664,
              "after user %d's save the file has group %d and mode %o" % (user, status.st_gid,
                                                                          status.st_mode & 0o7777))
    # Equal times: the earlier entry keeps the better place.
    names = [read(directory)[n * 128 + 4:n * 128 + 29].strip() for n in range(3)]
    check(names == [b"Second User", b"First User", b"Second Again"], "the EASY table begins with %s" % names)


# --- two users sharing by an ACL ------------------------------------------------------------

ACL_USER_OBJ, ACL_USER, ACL_GROUP_OBJ, ACL_GROUP, ACL_MASK, ACL_OTHER = 0x01, 0x02, 0x04, 0x08, 0x10, 0x20
NO_ID = 0xFFFFFFFF


def acl(entries):
    """The bytes of system.posix_acl_access for (tag, permissions, id) entries."""
    return struct.pack("<I", 2) + b"".join(struct.pack("<HHI", *entry) for entry in sorted(entries))


def win_in(name, seconds):
    """As win(), the game won after `seconds`: the disk check, the first place."""
    return win(name).replace("key Down 8\n", "key Down 8\nwait %d\n" % seconds)


def check_acl_sharing(root):
    """A file of one user shared with another by a user ACL, and by a group ACL:
    each starts and saves 20 times in turn; the file keeps its owner, group, mode
    and ACL, and every save its entry."""
    if os.geteuid() != 0:
        print("skipped: two users sharing the file by an ACL (needs root)")
        return
    owner, other, group = 64981, 64982, 64983
    rw, rwx = 6, 7
    cases = (
        ("a user ACL", [], [(ACL_USER, rw, other)], [(ACL_USER, rwx, other)]),
        ("a group ACL", [group], [(ACL_GROUP, rw, group)], [(ACL_GROUP, rwx, group)]),
    )
    for label, other_groups, file_entries, folder_entries in cases:
        directory = folder(root, "acl-" + label.replace(" ", "-"), EMPTY_PLACES)
        path = os.path.join(directory, NAME)
        os.chown(directory, owner, owner)
        os.chmod(directory, 0o755)
        base = [(ACL_USER_OBJ, rw, NO_ID), (ACL_GROUP_OBJ, 4, NO_ID), (ACL_MASK, rw, NO_ID), (ACL_OTHER, 4, NO_ID)]
        try:
            os.setxattr(directory, "system.posix_acl_access",
                        acl([(t, rwx if t != ACL_OTHER else 5, i) for t, _, i in base] + folder_entries))
            os.chown(path, owner, owner)
            os.setxattr(path, "system.posix_acl_access", acl(base + file_entries))
        except OSError as error:
            print("skipped: sharing the file by %s (%s)" % (label, error))
            return
        before = os.stat(path)
        kept = os.getxattr(path, "system.posix_acl_access")
        runs = 0
        for turn in range(20):
            for user, groups in ((other, other_groups), (owner, [])):
                name = "U%d turn %d" % (user, turn)
                # Each entry faster than the one before: it takes place 1.
                run = driver(directory, win_in(name, 100 - runs), user=user, group=user, extra_groups=groups)
                runs += 1
                status = os.stat(path)
                where = "%s, %s" % (label, name)
                if not check(run.status == 0 and run.lines[:2] == ["TESTING DISC .....: OK", name],
                             "%s: the game did not start and save: %r" % (where, run)):
                    return
                if not check((status.st_uid, status.st_gid, status.st_mode) ==
                             (before.st_uid, before.st_gid, before.st_mode) and
                             os.getxattr(path, "system.posix_acl_access") == kept,
                             "%s: the file has owner %d, group %d, mode %o afterwards" %
                             (where, status.st_uid, status.st_gid, status.st_mode)):
                    return
        names = [read(directory)[n * 128 + 4:n * 128 + 29].decode().strip() for n in range(15)]
        expected = ["U%d turn %d" % (user, turn) for turn in range(19, 11, -1) for user in (owner, other)][:15]
        check(names == expected, "%s: the EASY table holds %s" % (label, names))
        check(names_in(directory) == [NAME], "%s: the folder holds %s" % (label, names_in(directory)))
        print("shared by %s: %d saves in turn, owner, group, mode and ACL kept" % (label, runs))


# --- a file mounted on its name ----------------------------------------------------------------


def check_bind_mount(root):
    """A highscore file bind-mounted onto its name (a container's, a sandbox's)
    cannot be replaced: the save changes it in place."""
    won = reference(root, "bind-reference", FULL, win("In Place"))
    directory = folder(root, "bind", b"")
    source = os.path.join(root, "bind-source.hig")
    with open(source, "wb") as f:
        f.write(FULL)
    try:
        subprocess.run(["mount", "--bind", source, os.path.join(directory, NAME)], check=True, capture_output=True)
    except (OSError, subprocess.CalledProcessError) as error:
        print("skipped: the bind-mounted file (cannot mount here: %s)" % error)
        return
    try:
        check_in_place_save(directory, "a bind-mounted file", driver(directory, win("In Place")), won)
        check(names_in(directory) == [NAME], "a bind-mounted file: the folder holds %s" % names_in(directory))
    finally:
        subprocess.run(["umount", os.path.join(directory, NAME)], check=False)
    check(read(root, "bind-source.hig") == won, "a bind-mounted file: its source does not hold the save")
    print("a bind-mounted file: saved in place")


# --- stop signals -------------------------------------------------------------------------

# A long wait on the menu, in a game, and in the name entry: a signal comes while
# the driver is busy with it.
ON_MENU = "wait 4\nmode\nwait 100000\n"
IN_GAME = "wait 4\nmines 1 2 3 4 5 6 7 8 9 10\nkey Enter\nkey Down 8\nmode\nwait 100000\n"
IN_NAME_ENTRY = ("wait 4\nmines 1 2 3 4 5 6 7 8 9 10\nkey Enter\nkey Down 8\nkey Enter\nkey Space\ntype Half\n"
                 "mode\nwait 100000\n")


def has_open(pid, path):
    """Whether process `pid` has the file `path` open."""
    try:
        return any(os.readlink("/proc/%d/fd/%s" % (pid, fd)) == path for fd in os.listdir("/proc/%d/fd" % pid))
    except OSError:
        return False


def signalled(directory, script, number, holding_the_file=False, after_signal=None):
    """Runs the driver and sends it the signal once it printed its first line (or,
    holding_the_file, once it has the highscore file open and waits for it); its
    exit status, output, errors and how long it took to end after the signal."""
    path = os.path.join(os.path.dirname(directory), os.path.basename(directory) + ".script")
    with open(path, "w") as out:
        out.write(script)
    process = subprocess.Popen([HEADLESS, path], cwd=directory, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               text=True)
    first = ""
    if holding_the_file:
        deadline = time.monotonic() + 10
        while not has_open(process.pid, os.path.join(directory, NAME)) and time.monotonic() < deadline:
            time.sleep(0.01)
        time.sleep(0.1)  # into the wait for the hold
    else:
        first = process.stdout.readline()
    process.send_signal(number)
    sent = time.monotonic()
    if after_signal:
        time.sleep(0.3)
        after_signal()
    try:
        out, err = process.communicate(timeout=20)
    except subprocess.TimeoutExpired:
        process.kill()
        out, err = process.communicate()
    return process.returncode, first + out, err, time.monotonic() - sent


def check_signals(root):
    """SIGTERM, SIGINT and SIGHUP end a run at the program's next poll with
    status 128 + the signal and the file as it was; a change of the file under
    way when the signal comes is finished first."""
    started = reference(root, "signal-reference", FULL, "wait 4\n")
    for number, label, script in ((signal.SIGTERM, "on the menu", ON_MENU), (signal.SIGINT, "in a game", IN_GAME),
                                  (signal.SIGHUP, "in the name entry", IN_NAME_ENTRY)):
        directory = folder(root, "signal-%d" % number, FULL)
        status, out, err, took = signalled(directory, script, number)
        where = "%s %s" % (signal.Signals(number).name, label)
        check(status == 128 + number, "%s: exit status %s (%r)" % (where, status, err))
        check(err.strip().endswith(": stopped by signal %d" % number), "%s: standard error %r" % (where, err))
        check(out == "graphics\n", "%s: the output is %r" % (where, out))
        check(took < 5, "%s: the driver took %.1f s to stop" % (where, took))
        check(read(directory) == started and names_in(directory) == [NAME], "%s: the file was changed" % where)

    # The signal comes while the start-up waits for another game's hold on the
    # file: once the hold is let go, the start-up's change is made, and then the
    # driver stops, before the title screen's first line.
    directory = folder(root, "signal-hold", FULL)
    with open(os.path.join(directory, NAME), "rb") as other:
        fcntl.flock(other, fcntl.LOCK_SH)
        status, out, err, _ = signalled(directory, ON_MENU, signal.SIGTERM, holding_the_file=True,
                                        after_signal=lambda: fcntl.flock(other, fcntl.LOCK_UN))
    check(status == 128 + signal.SIGTERM, "a signal during the wait for the file: exit status %s (%r)" % (status, err))
    check(out == "", "a signal during the wait for the file: the output is %r" % out)
    check(read(directory) == started and names_in(directory) == [NAME],
          "a signal during the wait for the file: the start-up's change was not made whole")


def main():
    root = tempfile.mkdtemp(prefix="hostile-machine-test-")
    os.chmod(root, 0o755)
    try:
        for case in (check_sparse_file, check_full_disk, check_file_size_limit, check_closed_streams,
                     check_two_users, check_acl_sharing, check_bind_mount, check_signals):
            case(root)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    if failures:
        print("%d checks failed" % len(failures))
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
