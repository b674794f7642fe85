# A full EASY table whose fifteen places all hold 12 seconds.  Record 48 already
# holds what the start-up writes there, so the whole file must stay as it is.
set -euo pipefail
record() { printf '%-4.4s%-25.25s%-10.10s%-8.8s' "$1" "$2" "$3" "$4"; head -c 81 /dev/zero; }
{
    for n in $(seq 1 15); do record 12 "Quick $n" 02.01.2030 10:11:12; done
    for n in $(seq 16 47); do record 9999 Noname 01.01.2030 09:00:00; done
    record 9999 "Quick 1" 02.01.2030 10:11:12
} > SAPPERON.HIG
cp SAPPERON.HIG SAPPERON.BEFORE
