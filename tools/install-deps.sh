#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing.
#   tools/install-deps.sh game|test
# As root (or with sudo) it installs them; otherwise it prints the apt-get line and stops.
set -euo pipefail

what=${1:-test}
packages=(cmake ninja-build g++ pkg-config libpng-dev libgif-dev libsdl2-dev libspeechd-dev python3)
if [ "$what" = test ]; then
  packages+=(clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool imagemagick x11-utils openbox
             speech-dispatcher
             emscripten chromium dpkg-dev desktop-file-utils appstream lintian man-db
             g++-mingw-w64-x86-64-posix wine wine64)
fi

missing=()
# Node.js may come from elsewhere than Debian (with its own npm): ask for the
# commands, not the packages.
if [ "$what" = test ]; then
  command -v node >/dev/null 2>&1 || missing+=(nodejs)
  command -v npm >/dev/null 2>&1 || missing+=(npm)
fi

for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo=(sudo)
else
  echo "Some packages are missing. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}" >&2
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
