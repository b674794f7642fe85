#!/usr/bin/env bash
# The zip for players: sapperon.exe, README.txt and LICENSE.txt, and nothing else;
# the program in it starts on its own (no DLL beside it) and writes nothing beside
# itself when asked for its version and its help.
#   zip_test.sh ZIP RUN      (RUN starts a Windows program under Wine)
set -euo pipefail
zip=$1
run=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(".")' "$zip"
test "$(ls | sort | tr '\n' ' ')" = "LICENSE.txt README.txt sapperon.exe " || { echo "the zip holds: $(ls)"; exit 1; }
grep -q $'\r$' README.txt || { echo "README.txt has no Windows line ends"; exit 1; }
grep -q "Permission is hereby granted" LICENSE.txt && grep -q "License: MIT" LICENSE.txt ||
  { echo "LICENSE.txt lacks the game's MIT licence"; exit 1; }
grep -q "tested under Wine" README.txt || { echo "README.txt does not say how it was tested"; exit 1; }
version=$("$run" ./sapperon.exe --version | tr -d '\r')
[[ "$version" =~ ^sapperon\ [0-9]+\.[0-9]+$ ]] || { echo "--version printed [$version]"; exit 1; }
"$run" ./sapperon.exe --help | tr -d '\r' | grep -q 'APPDATA' || { echo "--help does not name APPDATA"; exit 1; }
status=0
"$run" ./sapperon.exe --no-such-option 2>/dev/null || status=$?
test "$status" = 2 || { echo "a wrong option exits with $status, not 2"; exit 1; }
test "$(ls | sort | tr '\n' ' ')" = "LICENSE.txt README.txt sapperon.exe " || { echo "the program left: $(ls)"; exit 1; }
echo "the zip is whole: $version"
