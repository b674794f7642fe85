# The new highscore file holds 48 records of 128 bytes.
test -f SAPPERON.HIG && test "$(stat -c %s SAPPERON.HIG)" -eq 6144
