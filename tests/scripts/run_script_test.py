#!/usr/bin/env python3
"""Runs one end-to-end script of sapperon-headless and checks what it did.

    run_script_test.py DRIVER NAME.script [--update] [--run-with PROGRAM]

Beside NAME.script lie NAME.expected (the exact standard output), and optionally
NAME.setup.sh (run with bash in the empty directory before the driver) and
NAME.check.sh (run with bash in that directory afterwards; a non-zero exit
fails). The driver must exit with 0, or with N when the script's first line is
"# exit: N". Everything runs in a fresh temporary directory, which is removed
when the test passes and kept (its path printed) when it fails. The helper
scripts see SCRIPTS_DIR (the folder of the script) and SAPPERON_HEADLESS (the
driver) in their environment.

--update writes the driver's standard output to NAME.expected instead of
comparing it (look at the result before committing it). --run-with starts the
driver through PROGRAM (the Windows driver through Wine).
"""
import difflib
import os
import re
import shutil
import subprocess
import sys
import tempfile

TIMEOUT_SECONDS = 60


def expected_status(script_path):
    with open(script_path, "rb") as script:
        first = script.readline().decode("utf-8", "replace")
    match = re.fullmatch(r"#\s*exit:\s*(\d+)\s*", first.rstrip("\r\n"))
    return int(match.group(1)) if match else 0


def run_helper(path, directory, environment, what):
    if not os.path.exists(path):
        return True
    result = subprocess.run(["bash", path], cwd=directory, env=environment, capture_output=True,
                            timeout=TIMEOUT_SECONDS)
    if result.returncode != 0:
        print(f"{what} {os.path.basename(path)} exited with {result.returncode}")
        sys.stdout.write(result.stdout.decode("utf-8", "replace"))
        sys.stdout.write(result.stderr.decode("utf-8", "replace"))
        return False
    return True


def main():
    arguments = sys.argv[1:]
    launcher = []
    if "--run-with" in arguments[:-1]:
        at = arguments.index("--run-with")
        launcher = [arguments[at + 1]]
        del arguments[at : at + 2]
    update = "--update" in arguments
    arguments = [a for a in arguments if a != "--update"]
    if len(arguments) != 2 or not arguments[1].endswith(".script"):
        print(__doc__)
        return 2
    driver = os.path.abspath(arguments[0])
    script = os.path.abspath(arguments[1])
    stem = script[: -len(".script")]
    expected_path = stem + ".expected"
    if not update and not os.path.exists(expected_path):
        print(f"missing {expected_path} (its exact expected standard output; may be empty)")
        return 1

    directory = tempfile.mkdtemp(prefix="sapperon-script-")
    environment = dict(os.environ, SCRIPTS_DIR=os.path.dirname(script), SAPPERON_HEADLESS=driver)
    problems = []
    if not run_helper(stem + ".setup.sh", directory, environment, "set-up"):
        problems.append("the set-up failed")
    else:
        try:
            result = subprocess.run(launcher + [driver, script], cwd=directory, env=environment, capture_output=True,
                                    timeout=TIMEOUT_SECONDS)
        except subprocess.TimeoutExpired:
            print(f"the driver took longer than {TIMEOUT_SECONDS} seconds")
            print(f"kept {directory}")
            return 1
        if update:
            with open(expected_path, "wb") as expected_file:
                expected_file.write(result.stdout)
            print(f"wrote {expected_path}")
        with open(expected_path, "rb") as expected_file:
            expected = expected_file.read()
        if result.stdout != expected:
            problems.append("the standard output differs from " + os.path.basename(expected_path))
            diff = difflib.unified_diff(expected.decode("utf-8", "replace").splitlines(keepends=True),
                                        result.stdout.decode("utf-8", "replace").splitlines(keepends=True),
                                        "expected", "actual")
            sys.stdout.writelines(diff)
            if not expected.endswith(b"\n") or not result.stdout.endswith(b"\n"):
                print("\n(a last line without its line break)")
        status = expected_status(script)
        if result.returncode != status:
            problems.append(f"the driver exited with {result.returncode}, not {status}")
        if result.stderr:
            print("standard error of the driver:")
            sys.stdout.write(result.stderr.decode("utf-8", "replace"))
        if not run_helper(stem + ".check.sh", directory, environment, "check"):
            problems.append("the check failed")

    if problems:
        for problem in problems:
            print("FAILED: " + problem)
        print(f"kept {directory}")
        return 1
    shutil.rmtree(directory, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
