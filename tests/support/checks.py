"""The checks of the Python tests that run real programs: a failed check is
printed at once and kept in `failures`, so that one run reports every failure
and the test can end with a non-zero status at its close."""

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)
    return condition


def report(what):
    """The test's end: how many checks failed, and its exit status."""
    if failures:
        print(f"{len(failures)} checks failed")
        return 1
    print(f"all {what} checks passed")
    return 0
