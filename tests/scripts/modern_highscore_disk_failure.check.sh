set -euo pipefail
cmp SAPPERON.HIG SAPPERON.BEFORE
test ! -e MODERN.HIG
