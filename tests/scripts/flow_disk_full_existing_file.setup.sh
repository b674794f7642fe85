# A full highscore file from an earlier run, and a copy to compare with.
head -c 6144 /dev/zero | tr '\0' '7' > SAPPERON.HIG
cp SAPPERON.HIG ORIGINAL.HIG
