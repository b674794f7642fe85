# The new record is place 1 of EASY; every other record is a default one, and
# each record's filler is zero bytes.
set -euo pipefail
file=SAPPERON.HIG
[ "$(stat -c %s "$file")" = 6144 ] || { echo "size $(stat -c %s "$file")"; exit 1; }
data() { dd if="$file" bs=128 skip=$(($1 - 1)) count=1 2>/dev/null | head -c 47; }
filler() { dd if="$file" bs=128 skip=$(($1 - 1)) count=1 2>/dev/null | tail -c 81 | tr -d '\0' | wc -c; }
expect() {
    [ "$(data "$1")" = "$2" ] || { echo "record $1: '$(data "$1")'"; exit 1; }
}
expect 1 "12  Ann                      05.03.203112:00:15"
for n in $(seq 2 48); do expect "$n" "9999Noname                   05.03.203112:00:00"; done
for n in $(seq 1 48); do [ "$(filler "$n")" = 0 ] || { echo "filler of record $n"; exit 1; }; done
