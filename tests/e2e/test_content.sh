#!/usr/bin/env bash
# The shipped fonts and meshes drawn through the game's renderer: a text line in each font and
# each enemy mesh, saved as frames (look at them: e2e-output/content-*.png).
source "$(dirname "$0")/lib.sh"
CONTENT=${CONTENT:-$(pwd)/tests/e2e/e2e_content}
OUT=${OUT:-$(pwd)/e2e-output}
mkdir -p "$OUT"
start_x --no-wm
printf '2 shot %s\n5 shot %s\n5 quit\n' "$OUT/content-fonts.png" "$OUT/content-meshes.png" >"$WORK/script"
QUORVANE_TEST_SCRIPT="$WORK/script" timeout 60 "$CONTENT" >"$WORK/out.txt" 2>&1 || fail "status $?"
! grep -q 'cannot' "$WORK/out.txt" || fail "$(cat "$WORK/out.txt")"

# The brightest pixel of a region of a frame, 0..255.
brightest() {
  convert "$1" -crop "$2" +repage -colorspace gray -format '%[fx:int(255*maxima)]' info:
}
for row in 0 1 2 3 4; do
  y=$((row * 61 + 19))
  [ "$(brightest "$OUT/content-fonts.png" "440x30+14+$y")" -gt 200 ] || fail "font row $row is dark"
done
for cell in 0 1 2 3 4 5 6; do
  x=$(((cell % 4) * 120)) y=$(((cell / 4) * 160))
  [ "$(brightest "$OUT/content-meshes.png" "120x160+$x+$y")" -gt 100 ] || fail "mesh cell $cell is dark"
done
echo "every font and mesh draws"
