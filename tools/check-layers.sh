#!/usr/bin/env bash
# The layers include only downwards:
#   shell  ->  scores  ->  game  ->  gfx  ->  platform (the seam: platform/'s top)
# (shell may include any layer below it, scores the game's, and so on).  Behind
# the seam, platform/'s folders each do one job and include the seam, themselves
# and the jobs below them:
#   platform/pc        the PC every backend imitates        (os, for Windows' pictures)
#   platform/os        the systems' files and processes
#   platform/desktop   what the desktop games share         (pc, os)
#   platform/headless  the headless backend                 (pc, os)
#   platform/replay    the replay engine                    (headless, pc, os)
#   platform/sdl, platform/windows   the desktop backends   (desktop, pc, os)
#   platform/web       the browser backend                  (pc)
# Only a backend's main.cpp reaches up to the shell to run the program, and only
# the programs that film replays (sapperon-headless, the desktop game, the
# browser's film) include the replay engine.  No backend includes another.
# Tests and tools are not layers and may include anything.  Prints every include
# that breaks the order and fails when there is one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# The folders a file may include from, by the folder it lives in.
allowed() {
    case "$1" in
        platform/headless/main.cpp) echo "platform platform/pc platform/os platform/headless platform/replay shell" ;;
        platform/sdl/main.cpp) echo "platform platform/pc platform/os platform/desktop platform/replay platform/sdl shell" ;;
        platform/windows/main.cpp) echo "platform platform/pc platform/os platform/desktop platform/replay platform/windows shell" ;;
        platform/web/main.cpp) echo "platform platform/pc platform/web shell" ;;
        platform/web/film_main.cpp) echo "platform platform/pc platform/replay platform/web shell game" ;;
        platform/pc/*) echo "platform platform/pc platform/os" ;;
        platform/os/*) echo "platform platform/os" ;;
        platform/desktop/*) echo "platform platform/pc platform/os platform/desktop" ;;
        platform/headless/*) echo "platform platform/pc platform/os platform/headless" ;;
        platform/replay/*) echo "platform platform/pc platform/os platform/headless platform/replay" ;;
        # The desktop game films replays (Ctrl+F6) with the replay engine.
        platform/sdl/*) echo "platform platform/pc platform/os platform/desktop platform/replay platform/sdl" ;;
        platform/windows/*) echo "platform platform/pc platform/os platform/desktop platform/windows" ;;
        platform/web/*) echo "platform platform/pc platform/web" ;;
        platform/*/*) echo "" ;;  # a new folder gets its row above
        platform/*) echo "platform" ;;
        gfx/*) echo "platform gfx" ;;
        game/*) echo "platform gfx game" ;;
        scores/*) echo "platform gfx game scores" ;;
        shell/*) echo "platform gfx game scores shell" ;;
    esac
}

broken=0
while IFS= read -r file; do
    read -r -a folders <<<"$(allowed "$file")"
    while IFS=: read -r line included; do
        [ -n "$included" ] || continue
        folder=$(dirname "$included")
        ok=0
        for f in "${folders[@]}"; do [ "$folder" = "$f" ] && ok=1; done
        if [ $ok -eq 0 ]; then
            echo "$file:$line: includes $included, which its layer must not use" >&2
            broken=1
        fi
    done < <(grep -n -o -E '^#include "[^"]+"' "$file" | sed -E 's/#include "(.*)"/\1/')
done < <(git ls-files --cached --others --exclude-standard 'platform/*' 'gfx/*' 'game/*' 'scores/*' 'shell/*' | grep -E '\.(cpp|hpp|h|c)$')

if [ $broken -ne 0 ]; then
    echo "includes break the order of the layers" >&2
    exit 1
fi
echo "layers: every include keeps to its layer"
