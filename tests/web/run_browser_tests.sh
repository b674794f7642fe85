#!/usr/bin/env bash
# Builds the browser game (CMake preset "web") with the tests' copy of its site
# (test-site: the same page with the tests' aids, such as "?mines=") and runs its
# tests in headless Chromium through playwright-core.  Exit status 77 means the tools are missing and
# the tests were skipped.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
tests_dir=$source_dir/tests/web
chromium=${CHROMIUM:-/usr/bin/chromium}

skip() {
  echo "SKIPPED: $*"
  exit 77
}

command -v emcc >/dev/null || skip "Emscripten (emcc) is not installed, so the browser game cannot be built (apt-get install emscripten)"
command -v node >/dev/null || skip "node is not installed"
if [ ! -x "$chromium" ]; then
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
    apt-get install -y chromium
  fi
  [ -x "$chromium" ] || skip "Chromium is not installed at $chromium (apt-get install chromium)"
fi

mkdir -p "$source_dir/build"
# One build and one test run at a time: the debug, clang and asan builds share the
# browser build.
exec 9>"$source_dir/build/web.lock"
flock 9

export NODE_PATH=/usr/share/nodejs
cd "$source_dir"
cmake --preset web >/dev/null
cmake --build --preset web --target all sapperon_web_test_pages

if [ ! -d "$tests_dir/node_modules/playwright-core" ]; then
  (cd "$tests_dir" && npm install --no-save --no-package-lock --no-audit --no-fund playwright-core)
fi

export CHROMIUM=$chromium
export SAPPERON_WEB_SITE=$source_dir/build/web/platform/web/test-site
export SAPPERON_WEB_SHIPPED_SITE=$source_dir/build/web/platform/web/site
node --test --test-reporter=tap "$tests_dir"/*.test.mjs
