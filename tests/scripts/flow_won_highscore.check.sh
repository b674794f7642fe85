# Record 1 holds the new entry: 4 seconds, the name, the date and the time of day;
# record 2 is still an empty slot.
set -e
test "$(stat -c %s SAPPERON.HIG)" -eq 6144
record1=$(head -c 47 SAPPERON.HIG)
[[ "$record1" =~ ^"4   ADA                      05.03.2031"[0-2][0-9]:[0-5][0-9]:[0-5][0-9]$ ]]
test "$(head -c 138 SAPPERON.HIG | tail -c 10)" = "9999Noname"
