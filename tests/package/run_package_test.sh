#!/usr/bin/env bash
# Builds the Debian package (CMake presets "package") and checks it as a packager
# and a player would: package_test.py.  Exit status 77: the tools are missing
# and the test was skipped.
#   run_package_test.sh VERSION
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
for tool in dpkg-deb dpkg-shlibdeps readelf lintian desktop-file-validate appstreamcli man Xvfb xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed (tools/install-deps.sh test)"; exit 77; }
done

mkdir -p "$source_dir/build"
# One package build at a time: the debug and sanitizer suites share it.
exec 9>"$source_dir/build/package.lock"
flock 9

cd "$source_dir"
cmake --preset package >/dev/null
cmake --build --preset package
rm -f build/package/sapperon_*.deb build/package/first-pack.deb
# Packed twice: the two must be the same bytes.
cpack --preset package >/dev/null
mv build/package/sapperon_*.deb build/package/first-pack.deb
cpack --preset package >/dev/null
exec python3 "$source_dir/tests/package/package_test.py" build/package "$1"
