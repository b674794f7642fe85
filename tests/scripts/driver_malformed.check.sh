test ! -e never.png && test ! -e SAPPERON.HIG
