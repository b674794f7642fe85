#!/usr/bin/env bash
# The highscore file's failures as Windows gives them, through the Windows script
# driver under Wine: a read-only file, and a full disk (a small tmpfs mapped as a
# Wine drive) both for a new file and for a whole one.  Each gives its report on
# the title screen and leaves the file as it was.
#   file_failures_test.sh DRIVER     (DRIVER runs sapperon-headless.exe under Wine)
set -uo pipefail
driver=$(realpath "$1")
# The Wine prefix the driver runs in, as tools/wine-run.sh chooses it.
export WINEPREFIX=${WINEPREFIX:-$(cd "$(dirname "$0")/../.." && pwd)/build/windows/wine}
work=$(mktemp -d)
mount_point=$work/disk
failures=0
cleanup() {
  mountpoint -q "$mount_point" && umount "$mount_point"
  [ -n "${drive:-}" ] && rm -f "$drive"
  rm -rf "$work"
}
trap cleanup EXIT

cat >"$work/report.script" <<'SCRIPT'
text 6 1 54
SCRIPT

# report DIRECTORY: row 6 of the title screen when the game starts there.
report() { (cd "$1" && "$driver" "$work/report.script") | tr -d '\r'; }

expect() {  # WHAT EXPECTED ACTUAL
  if [ "$2" = "$3" ]; then
    echo "ok: $1"
  else
    echo "FAIL: $1: expected [$2], got [$3]"
    failures=$((failures + 1))
  fi
}
line() { echo " DISC ERROR .......: NUMBER $1 - NO HIGHSCORES SHOWN! "; }

# A whole highscore file, as a first start writes it.
mkdir "$work/first"
report "$work/first" >/dev/null
whole=$work/first/SAPPERON.HIG
expect "a first start writes the whole file" 6144 "$(stat -c %s "$whole")"

mkdir "$work/read-only"
cp "$whole" "$work/read-only/"
chmod a-w "$work/read-only/SAPPERON.HIG"
expect "a read-only file" "$(line 70)" "$(report "$work/read-only")"
cmp -s "$whole" "$work/read-only/SAPPERON.HIG"
expect "the read-only file is as it was" 0 $?

mkdir "$mount_point"
if ! mount -t tmpfs -o size=24k tmpfs "$mount_point" 2>/dev/null; then
  echo "skipped: the full disk (cannot mount a tmpfs here)"
else
  drive=$WINEPREFIX/dosdevices/s:
  ln -sfn "$mount_point" "$drive"
  (cd "$mount_point" && WINEDEBUG=-all wine cmd /c cd 2>/dev/null) | tr -d '\r' | grep -q '^S:' || echo "note: Wine did not name the disk S:"

  head -c 20480 /dev/zero >"$mount_point/FILLER"
  expect "a new file on a full disk" "$(line 61)" "$(report "$mount_point")"
  expect "the full disk keeps no file of the game's" "FILLER" "$(ls "$mount_point" | tr '\n' ' ' | sed 's/ $//')"

  rm "$mount_point/FILLER"
  cp "$whole" "$mount_point/"
  head -c 12288 /dev/zero >"$mount_point/FILLER"
  expect "a whole file on a full disk" "$(line 61)" "$(report "$mount_point")"
  cmp -s "$whole" "$mount_point/SAPPERON.HIG"
  expect "the whole file on the full disk is as it was" 0 $?
  expect "the full disk keeps nothing else" "FILLER SAPPERON.HIG" "$(ls "$mount_point" | tr '\n' ' ' | sed 's/ $//')"
fi

[ "$failures" -eq 0 ] && echo "all file failure checks passed"
exit $((failures > 0))
