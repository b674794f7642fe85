# The failed save changed nothing: the start-up's default records are all there.
set -euo pipefail
{
    for n in $(seq 1 48); do
        printf '%-4s%-25s%-10s%-8s' 9999 Noname 05.03.2031 12:00:00
        head -c 81 /dev/zero
    done
} > defaults
cmp SAPPERON.HIG defaults
