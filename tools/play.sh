#!/usr/bin/env bash
# Builds the desktop game and starts it with the current directory as its folder
# (where it keeps its highscore file SAPPERON.HIG and its screenshots).  Options
# are passed on to the game (tools/play.sh --fullscreen).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh" game
cmake --preset release -S "$root" -DSAPPERON_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build/release" --target sapperon
exec "$root/build/release/platform/sdl/sapperon" --dir "$PWD" "$@"
