"""Programs that the tests also run as other users (nobody, or users made up by
their ids): those users may not reach the build folder (a checkout in a private
folder, such as one made by mktemp -d), so they run copies kept in a folder
that everybody may read."""

import atexit
import os
import shutil
import tempfile


def reachable_copies(*paths):
    """Copies of the programs or libraries at paths that every user may run."""
    folder = tempfile.mkdtemp(prefix="sapperon-programs-")
    atexit.register(shutil.rmtree, folder, True)
    os.chmod(folder, 0o755)
    copies = []
    for path in paths:
        copy = os.path.join(folder, os.path.basename(path))
        shutil.copy2(path, copy)
        os.chmod(copy, 0o755)
        copies.append(copy)
    return copies
