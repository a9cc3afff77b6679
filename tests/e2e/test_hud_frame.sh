#!/usr/bin/env bash
# Onslaught play with the heads-up display through the real renderer, on both screen widths:
# counters and score, the bars, the radar with blips, the lock triangles on the target, the
# accessory panel opened by a press on its corner button, and the sky behind; then a broken
# shield with its recharge bar and the panel closed again.
source "$(dirname "$0")/lib.sh"
HUD=${HUD:-$(pwd)/tests/e2e/e2e_hud}
OUT=${OUT:-$(pwd)/e2e-output}
mkdir -p "$OUT"
start_x --no-wm

# Lit pixels within the rectangle (x, y, width, height) of a picture.
lit_in() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -colorspace gray -threshold 30% \
    -format '%[fx:int(w*h*mean)]' info:
}
# The mean colour of a rectangle as "r,g,b" (0..255).
mean_in() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -scale 1x1\! \
    -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:
}
# Fails unless colour "r,g,b" lies within 20 of each channel of "R,G,B".
expect_colour() {
  local what=$1 got=$2 want=$3 IFS=, i
  local -a g w
  read -r -a g <<<"$got"
  read -r -a w <<<"$want"
  for i in 0 1 2; do
    local d=$(( g[i] - w[i] ))
    [ "${d#-}" -le 20 ] || fail "$what: colour $got, not near $want"
  done
}
expect_lit() {
  local what=$1 n=$2 least=$3
  [ "$n" -ge "$least" ] || fail "$what: only $n lit pixels"
}

check_width() {
  local screen=$1 width=$2 shot_panel=$3 shot_recharge=$4
  # The menus are entered in frame 302 and the game starts there; the HUD has faded in a second
  # later. A press on the corner button opens the panel, which has settled 40 frames on and
  # hides itself two seconds after that; a second press closes it. Then a press on the green
  # tank (left of the centre, 40 pixels nearer the left edge on the small screen) makes it the
  # target: four frames later the triangles are still springing in.
  local cx=$((width - 10)) tank=$((width / 2 - 83))
  printf '%s\n' \
    "420 press $cx 310" "421 release $cx 310" "470 shot $WORK/panel.png" \
    "520 press $cx 310" "521 release $cx 310" \
    "552 press $tank 178" "553 release $tank 178" "556 shot $WORK/recharge.png" "557 quit" \
    >"$WORK/script"
  rm -f "$WORK/panel.png" "$WORK/recharge.png"
  QUORVANE_SCREEN=$screen QUORVANE_TEST_SCRIPT="$WORK/script" timeout 60 "$HUD" \
    >"$WORK/out.txt" 2>&1 || fail "$screen: status $?: $(cat "$WORK/out.txt")"
  local f
  for f in panel recharge; do
    [ -f "$WORK/$f.png" ] || fail "$screen: no $f frame saved"
    [ "$(identify -format '%wx%h' "$WORK/$f.png")" = "${width}x320" ] || fail "$screen: $f size"
  done
  cp "$WORK/panel.png" "$OUT/$shot_panel"
  cp "$WORK/recharge.png" "$OUT/$shot_recharge"
  local panel="$WORK/panel.png" recharge="$WORK/recharge.png" k

  # The bars stand 230 (200) from the left: the shield 65 % full over black, the bunker 70 %.
  local bar=$((width == 480 ? 230 : 200))
  expect_colour "$screen: shield fill" "$(mean_in "$panel" $((bar + 5)) 289 20 2)" 0,92,153
  expect_colour "$screen: shield beyond its value" "$(mean_in "$panel" $((bar + 90)) 289 20 2)" 0,0,0
  expect_colour "$screen: bunker fill" "$(mean_in "$panel" $((bar + 5)) 306 20 2)" 89,89,89
  expect_colour "$screen: left of the bars" "$(mean_in "$panel" $((bar - 4)) 289 3 2)" 0,0,0
  expect_lit "$screen: the shield label" "$(lit_in "$panel" $((bar - 60)) 282 55 12)" 40
  # The open panel's four buttons, 80.75 apart, the last 40.375 from the right edge.
  for k in 0 1 2 3; do
    local centre=$(( (4 * width - 161 - 323 * (3 - k)) / 4 ))
    expect_lit "$screen: panel button $k at $centre" "$(lit_in "$panel" $((centre - 24)) 12 48 48)" 300
  done
  expect_lit "$screen: the corner button" "$(lit_in "$panel" $((width * 95 / 100 - 20)) 275 40 40)" 300
  # The radar about (68, 250) with its blips and compass letters.
  expect_lit "$screen: the radar" "$(lit_in "$panel" 20 200 96 96)" 500
  expect_lit "$screen: the radar's N" "$(lit_in "$panel" 61 193 14 14)" 50

  # The second picture: the panel gone, the shield broken and part of the way back.
  expect_colour "$screen: recharge fill" "$(mean_in "$recharge" $((bar + 5)) 273 20 2)" 121,10,10
  # The rocket icon's ink stands right of its quad's centre, clear of the digits.
  expect_colour "$screen: few rockets" "$(mean_in "$recharge" $((width * 97 / 100 - 4)) 36 12 12)" 148,2,3
  expect_lit "$screen: the score" "$(lit_in "$recharge" 5 5 60 28)" 200
  local stray
  stray=$(lit_in "$recharge" $((width - 300)) 12 250 48)
  [ "$stray" -le 100 ] || fail "$screen: the closed panel still shows ($stray lit pixels)"
  # The lock triangles springing in about the green tank (about x = W / 2 - 83, y = 175).
  local tank=$((width / 2 - 83))
  expect_lit "$screen: the upper triangle" "$(lit_in "$recharge" $((tank - 7)) 142 20 20)" 80
  expect_lit "$screen: the lower left triangle" "$(lit_in "$recharge" $((tank - 31)) 195 20 20)" 50
  expect_lit "$screen: the lower right triangle" "$(lit_in "$recharge" $((tank + 16)) 195 20 20)" 50
  echo "saved $OUT/$shot_panel and $OUT/$shot_recharge"
}

check_width normal 480 hud-panel.png hud-recharge.png
check_width small 400 hud-panel-small.png hud-recharge-small.png
