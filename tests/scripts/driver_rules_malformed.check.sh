test ! -e SAPPERON.HIG
