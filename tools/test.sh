#!/usr/bin/env bash
# Builds everything and runs every test:
#  1. the GCC debug build, with the browser game (built by Emscripten and played in
#     headless Chromium), the Debian package (built, checked and played) and the
#     crash test of the highscore file;
#  2. the Clang build with AddressSanitizer and UndefinedBehaviorSanitizer, with a
#     100 000-key soak (the browser game and the package do not change with it,
#     so they are not tried twice);
#  3. the fuzz build, replaying the fuzzers' kept inputs;
#  4. the Windows build (mingw-w64), its unit tests and scripts run under Wine;
#  5. the game built as most people build a CMake project (CMake's default
#     generator, Unix Makefiles; Release, no tests) and installed below a prefix;
#  6. the style checks (clang-format and clang-tidy);
#  7. each fuzzer for a short while (SAPPERON_FUZZ_SECONDS, 60 by default; 0 skips them).
# SAPPERON_LONG_TESTS=1 adds, after the Windows build, long runs of the crash test
# (1000 more kills), of the shared-file test (200 rounds) and of the stopped game
# (a stop of 30 s).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
tools/install-deps.sh test

for preset in debug asan fuzz windows; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  if [ "$preset" = debug ] || [ "$preset" = windows ]; then
    ctest --preset "$preset"
  else
    ctest --preset "$preset" --exclude-regex '^(web_browser|package)$'
  fi
done

echo "== Unix Makefiles"
cmake -S . -B build/makefiles -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DSAPPERON_BUILD_TESTS=OFF >/dev/null
cmake --build build/makefiles --parallel "$(nproc)" -- --no-print-directory >/dev/null
rm -rf build/makefiles/installed
cmake --install build/makefiles --prefix build/makefiles/installed >/dev/null
build/makefiles/installed/bin/sapperon --version

# The long runs of the highscore file's real-process tests (SAPPERON_LONG_TESTS=1):
# a thousand more kills at moments drawn at random, 200 rounds of 2, 4 and 8
# games saving together, and a game stopped in its save for 30 s.
if [ "${SAPPERON_LONG_TESTS:-0}" = 1 ]; then
  echo "== long runs of the highscore file's tests"
  SAPPERON_CRASH_KILLS=${SAPPERON_CRASH_KILLS:-1000} SAPPERON_SHARED_ROUNDS=${SAPPERON_SHARED_ROUNDS:-200} \
    SAPPERON_STOP_SECONDS=${SAPPERON_STOP_SECONDS:-30} \
    ctest --preset debug --output-on-failure --timeout 3600 -R '^(crash_safety|shared_file|stopped_game)$'
fi

echo "== style"
tools/check-style.sh

seconds=${SAPPERON_FUZZ_SECONDS:-60}
if [ "$seconds" -gt 0 ]; then
  fuzz_run() {  # TARGET MAX_LEN TIMEOUT
    local work
    work=$(mktemp -d)
    echo "== fuzzing $1 for $seconds s"
    build/fuzz/tests/fuzz/"$1" -max_total_time="$seconds" -max_len="$2" -timeout="$3" -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix=build/fuzz/ "$work" "tests/fuzz/corpus/$1" 2>&1 | tail -n 12
    local status=${PIPESTATUS[0]}
    rm -rf "$work"
    return "$status"
  }
  fuzz_run fuzz_keys 2048 20
  fuzz_run fuzz_highscore_file 8192 10
  fuzz_run fuzz_replay 4096 20
fi
echo "All test runs passed."
