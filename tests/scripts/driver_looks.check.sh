# A PNG of 640 by 400 pixels: the width and height in its header.
set -e
test "$(head -c 8 shots/start.png | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a"
test "$(od -An -tx1 -j16 -N8 shots/start.png | tr -d ' \n')" = "0000028000000190"
