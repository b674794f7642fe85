#!/usr/bin/env bash
# Builds everything and runs every test: the GCC debug build (with the browser
# game, built by Emscripten and played in headless Chromium), then the Clang build
# with AddressSanitizer and UndefinedBehaviorSanitizer (the browser game does not
# change with it, so it is not played twice).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
tools/install-deps.sh test
for preset in debug asan; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  if [ "$preset" = debug ]; then
    ctest --preset "$preset"
  else
    ctest --preset "$preset" --exclude-regex '^web_browser$'
  fi
done
