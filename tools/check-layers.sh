#!/usr/bin/env bash
# The layers include only downwards:
#   shell  ->  scores  ->  game  ->  gfx  ->  platform
# (shell may include any layer below it, scores the game's, and so on), a backend
# (platform/headless, platform/sdl, platform/web, platform/windows) includes platform and itself, and
# only a backend's main.cpp reaches up to the shell to run the program.  Tests and
# tools are not layers and may include anything.  Prints every include that breaks
# the order and fails when there is one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# The folders a file may include from, by the folder it lives in.
allowed() {
    case "$1" in
        platform/headless/main.cpp | platform/windows/main.cpp)
            echo "platform ${1%/main.cpp} shell" ;;
        # The games in a window and a browser film replays on the headless platform
        # (the browser's in a module of its own, film_main.cpp).
        platform/sdl/main.cpp | platform/web/main.cpp | platform/web/film_main.cpp)
            echo "platform ${1%/*} platform/headless shell" ;;
        platform/headless/* | platform/sdl/* | platform/web/* | platform/windows/*)
            local backend=${1#platform/}
            echo "platform platform/${backend%%/*}" ;;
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
