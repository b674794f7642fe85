#!/usr/bin/env bash
# Builds the desktop game and starts it.  It keeps its highscore file, its
# settings and what Ctrl+F5 and Ctrl+F6 save in the same data folder as the
# installed game (~/.local/share/sapperon), so that a player's scores follow
# them when they install it; --dir DIR keeps them elsewhere.  Options are passed
# on to the game (tools/play.sh --fullscreen).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh" game
cmake --preset release -S "$root" -DSAPPERON_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build/release" --target sapperon

# The data folder as the game finds it (XDG_DATA_HOME only as an absolute path).
data_home=${XDG_DATA_HOME:-}
[[ $data_home == /* ]] || data_home=$HOME/.local/share
folder=$data_home/sapperon
[[ $folder == "$HOME"/* ]] && folder="~${folder#"$HOME"}"
echo "tools/play.sh: the game keeps its files in $folder, as the installed game does (--dir DIR for another folder)" >&2
exec "$root/build/release/platform/sdl/sapperon" "$@"
