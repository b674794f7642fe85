#!/usr/bin/env bash
# The includes keep to the layers (tools/check-layers.sh), and the code passes
# .clang-format and .clang-tidy: run both over the project's own
# C and C++ files (the generated font table aside).  Needs a configured clang build
# (cmake --preset clang) for the compile commands.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
[ -f build/clang/compile_commands.json ] || cmake --preset clang >/dev/null

# The layers first: it needs no build and says the most.
tools/check-layers.sh

mapfile -t sources < <(git ls-files '*.cpp' '*.hpp' '*.c' | grep -v -e '^platform/vga_fonts.cpp$')
echo "clang-format: ${#sources[@]} files"
clang-format --dry-run -Werror "${sources[@]}"

# clang-tidy reads each translation unit of the game and its backends (the browser
# backend only builds with Emscripten, the Windows one and the Windows files with
# mingw-w64's GCC).
mapfile -t units < <(git ls-files 'platform/*.cpp' 'gfx/*.cpp' 'game/*.cpp' 'scores/*.cpp' 'shell/*.cpp' 'tools/icon/*.cpp' 'tools/screenshot/*.cpp' \
  | grep -v -e '^platform/vga_fonts.cpp$' -e '^platform/web/' -e '^platform/windows/' \
    -e '^platform/os/windows_' -e '^platform/os/wide_text.cpp$' -e '^platform/pc/wic_png.cpp$')
echo "clang-tidy: ${#units[@]} files"
printf '%s\n' "${units[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p build/clang --quiet 2>/dev/null >/tmp/clang-tidy.$$ || {
  grep -E '(error|warning): ' /tmp/clang-tidy.$$ | sort -u
  rm -f /tmp/clang-tidy.$$
  echo "clang-tidy found problems" >&2
  exit 1
}
rm -f /tmp/clang-tidy.$$
echo "style checks passed"
