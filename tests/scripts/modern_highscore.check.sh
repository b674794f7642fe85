# SAPPERON.HIG as it was; MODERN.HIG, made as the name was stored, of default
# records but place 1 of EASY.
set -euo pipefail
cmp SAPPERON.HIG SAPPERON.BEFORE
file=MODERN.HIG
[ "$(stat -c %s "$file")" = 6144 ] || { echo "size $(stat -c %s "$file")"; exit 1; }
data() { dd if="$file" bs=128 skip=$(($1 - 1)) count=1 2>/dev/null | head -c 47; }
[ "$(data 1)" = "3   Modern Tester            05.03.203112:00:07" ] || { echo "record 1: '$(data 1)'"; exit 1; }
for n in $(seq 2 48); do
    [ "$(data "$n")" = "9999Noname                   05.03.203112:00:07" ] || { echo "record $n: '$(data "$n")'"; exit 1; }
done
