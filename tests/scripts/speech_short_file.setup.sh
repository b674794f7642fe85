# A highscore file that ends after two records: the EASY table's first place, and a
# second record with a name but nothing else; the records after them are missing.
set -euo pipefail
printf '%-4.4s%-25.25s%-10.10s%-8.8s' 12 "Ann" 01.02.2030 08:09:10 > SAPPERON.HIG
head -c 81 /dev/zero >> SAPPERON.HIG
printf '    %-25.25s' "Bo" >> SAPPERON.HIG
head -c 99 /dev/zero >> SAPPERON.HIG
