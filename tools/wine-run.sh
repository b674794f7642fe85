#!/usr/bin/env bash
# Runs a Windows program under Wine:  tools/wine-run.sh PROGRAM.exe ARGS...
# The Wine prefix is WINEPREFIX, or build/windows/wine in the source tree; the
# first run makes it (a few seconds) and later runs, parallel ones too, share it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$root/build/windows/wine}
export WINEDEBUG=${WINEDEBUG:--all}
# No Wine dialogs, no desktop integration, no Mono or Gecko installers.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml,winemenubuilder.exe=}
mkdir -p "$(dirname "$WINEPREFIX")"
if [ ! -f "$WINEPREFIX/.sapperon-ready" ]; then
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.sapperon-ready" ]; then
      wineboot --init >/dev/null 2>&1
      wineserver --wait
      touch "$WINEPREFIX/.sapperon-ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec wine "$@"
