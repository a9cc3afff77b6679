#!/usr/bin/env bash
# A frame of play through the real renderer: enemies of every class before the turret, drawn
# as coloured wireframes over the dark field, with the gun's tracers on its target.
source "$(dirname "$0")/lib.sh"
BATTLE=${BATTLE:-$(pwd)/tests/e2e/e2e_battle}
OUT=${OUT:-$(pwd)/e2e-output}
mkdir -p "$OUT"
start_x --no-wm

# The menus are entered in frame 302; a second of play later the frame is saved.
printf '362 shot %s\n362 quit\n' "$WORK/battle.png" >"$WORK/script"
QUORVANE_TEST_SCRIPT="$WORK/script" timeout 60 "$BATTLE" >"$WORK/out.txt" 2>&1 || fail "status $?: $(cat "$WORK/out.txt")"
[ -f "$WORK/battle.png" ] || fail "no frame saved"
cp "$WORK/battle.png" "$OUT/battle-frame.png"
[ "$(identify -format '%wx%h' "$WORK/battle.png")" = 480x320 ] || fail "frame size"

# The field stays dark: lines cover a small share of the picture.
mean=$(convert "$WORK/battle.png" -colorspace gray -format '%[fx:int(1000*mean)]' info:)
[ "$mean" -lt 150 ] || fail "the field is not dark (mean $mean / 1000)"
# Lit pixels of each enemy's own hue: green tanks, orange Mark II, cyan Kestrel, pink bomber.
count_near() {
  convert "$WORK/battle.png" -fuzz "$2%" -fill white -opaque "$1" -fill black +opaque white \
    -format '%[fx:int(w*h*mean)]' info:
}
for colour in '#4dff6a' '#ffa030' '#3fd8ff' '#ff5ac8'; do
  n=$(count_near "$colour" 25)
  echo "$colour: $n pixels"
  [ "$n" -ge 10 ] || fail "hardly any pixels near $colour ($n)"
done
echo "saved $OUT/battle-frame.png"
