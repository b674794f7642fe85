# A directory stands where the highscore file should be.
mkdir SAPPERON.HIG
