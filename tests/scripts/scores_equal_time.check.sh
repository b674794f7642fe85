set -euo pipefail
cmp SAPPERON.HIG SAPPERON.BEFORE
