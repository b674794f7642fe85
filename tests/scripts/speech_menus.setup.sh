# A highscore file with three EASY entries, one MEDIUM entry and an empty HARD table.
set -euo pipefail
record() { printf '%-4.4s%-25.25s%-10.10s%-8.8s' "$1" "$2" "$3" "$4"; head -c 81 /dev/zero; }
empty() { record 9999 Noname 01.01.2030 09:00:00; }
{
    record 9 "Zoe" 02.01.2030 10:11:12
    record 57 "Max Power" 03.01.2030 13:14:15
    record 1234 "A name of exactly 25 char" 04.01.2030 16:17:18
    for n in $(seq 4 16); do empty; done
    record 300 "Mia" 05.01.2030 19:20:21
    for n in $(seq 18 48); do empty; done
} > SAPPERON.HIG
