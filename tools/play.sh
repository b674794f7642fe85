#!/usr/bin/env bash
# Builds the desktop game and starts it in the current directory (where its
# highscore file SAPPERON.HIG is kept).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh" game
cmake --preset release -S "$root" -DSAPPERON_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build/release" --target sapperon
exec "$root/build/release/platform/sdl/sapperon"
