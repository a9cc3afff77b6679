#!/usr/bin/env bash
# F11 and Alt+Enter switch between the window and the full screen. On the full screen the
# picture stands upright at the largest size that fits, centred with black bars, in both presents,
# and the game's textures have survived the switch; the mouse reaches the game through the same
# letterbox (a press on the bars touches nothing, a finger dragged onto them stays on the
# edge), and the toggle keys never reach the game. Every picture is taken once the window holds
# still from one frame to the next after a change of size.
source "$(dirname "$0")/lib.sh"
PATTERN=${PATTERN:-$(pwd)/tests/e2e/e2e_pattern}
OUT=${OUT:-$(pwd)/e2e-output}
mkdir -p "$OUT"
start_x

# The 1600 x 1200 screen holds the 480 x 320 picture 3 1/3 times: 1600 x 1067 at (0, 66).
SCREEN=1600x1200
PICTURE=1600x1067+0+66
# A picture's landscape pixels, one window pixel each: the pixel at every block's centre.
landscape_of() { convert "$1" -crop "$2" +repage -filter point -resize '480x320!' "$3"; }

geometry() {
  xdotool getwindowgeometry "$1" | awk '/Position/ {split($2, p, ","); pos = p[1] "," p[2]} /Geometry/ {print pos " " $2}'
}

# Waits until the window has the position and size given as "X,Y WxH" (the position only
# for the full screen, where the window manager places the window itself).
has_geometry() {
  local got
  got=$(geometry "$1")
  case "$2" in
    *,*) [ "$got" = "$2" ] ;;
    *) [ "${got#* }" = "$2" ] ;;
  esac
}
wait_geometry() {
  wait_until "$WAIT_SECONDS" "the window is at $(geometry "$1"), not $2" has_geometry "$1" "$2"
}

focus() {
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
}

# The largest value of any channel in the picture outside the given area: 0 when the bars are
# black.
bars_max() {
  convert "$1" -region "$2" -fill black -colorize 100 +region -format '%[fx:int(255*maxima)]' info:
}

# The pattern through both presents: upright and centred on the full screen, bars black; and
# the window as before once back.
for present in software gl; do
  gl=0
  [ "$present" = gl ] && gl=1
  QUORVANE_TEST_GL_PRESENT=$gl "$PATTERN" &
  app=$!
  PIDS+=($app)
  win=$(wait_window)
  wait_geometry "$win" 960x640
  focus "$win"
  xdotool key --window "$win" F11
  wait_geometry "$win" "0,0 $SCREEN"
  steady_window_shot "$win" "$OUT/fullscreen-pattern-$present.png"
  [ "$(identify -format '%wx%h' "$OUT/fullscreen-pattern-$present.png")" = "$SCREEN" ] \
    || fail "$present: the full-screen shot is not $SCREEN"
  xdotool key --window "$win" alt+Return
  wait_geometry "$win" 960x640
  steady_window_shot "$win" "$OUT/fullscreen-back-$present.png"
  wmctrl -i -c "$win"
  wait_exit "$app"
  [ "$EXIT_STATUS" = 0 ] || fail "$present: the pattern program ended with status $EXIT_STATUS"

  shot="$OUT/fullscreen-pattern-$present.png"
  max=$(bars_max "$shot" "$PICTURE")
  [ "$max" = 0 ] || fail "$present: the bars are not black (a channel reaches $max)"
  # Window pixel, expected colour: the picture's corners and the F, three window pixels each.
  while read -r x y colour what; do
    got=$(pixel "$shot" "$x" "$y")
    [ "$got" = "$colour" ] || fail "$present: $what at ($x, $y) is $got, not $colour"
  done <<'CASES'
0 66 255,0,0 first picture pixel, red
1599 66 0,255,0 top-right picture pixel, green
0 1132 0,0,255 bottom-left picture pixel, blue
1599 1132 255,255,255 last picture pixel, white
667 433 255,255,0 top bar of the F
367 733 255,255,0 stem of the F
667 633 0,255,255 middle bar of the F
1280 733 51,51,51 background
CASES
  # Every landscape pixel shows at its block's centre as in the window, where it is 2 x 2.
  landscape_of "$shot" "$PICTURE" "$WORK/full-third.png"
  landscape_of "$OUT/fullscreen-back-$present.png" 960x640+0+0 "$WORK/back-half.png"
  diff=$(compare -metric AE "$WORK/full-third.png" "$WORK/back-half.png" null: 2>&1 || true)
  [ "$diff" = 0 ] || fail "$present: the full screen and the window differ in $diff landscape pixels"
  [ "$(identify -format '%wx%h' "$OUT/fullscreen-back-$present.png")" = 960x640 ] \
    || fail "$present: the window's shot after coming back is not 960x640"
  [ "$(pixel "$OUT/fullscreen-back-$present.png" 0 0)" = 255,0,0 ] || fail "$present: the window is not back at 1:2"
done

# The game itself: its splash, a texture loaded before the switch, drawn exactly on the full
# screen; then input through the letterbox. The splash lasts five seconds of the game's clock,
# which is held until the menus are wanted: a busy machine's slow pictures cannot outlast it,
# and no press below can reach the menus.
trace="$WORK/trace.txt"
hold="$WORK/hold"
touch "$hold"
QUORVANE_TEST_TRACE="$trace" QUORVANE_TEST_HOLD="$hold" "$GAME" >"$WORK/game.log" 2>&1 &
game=$!
PIDS+=($game)
win=$(wait_window)
convert "$DATA/Graphics/Splash_lite.png" -alpha off "$WORK/splash-rgb.png"
# The splash is on show in the window first, so its texture exists before the switch.
splash_in_window() {
  steady_window_shot "$win" "$WORK/splash-window.png"
  convert "$WORK/splash-window.png" -sample 480x320 "$WORK/splash-half.png"
  same_pictures "$WORK/splash-half.png" "$WORK/splash-rgb.png"
}
wait_until "$WAIT_SECONDS" "the splash did not show in the window" splash_in_window
focus "$win"
xdotool key --window "$win" F11
wait_geometry "$win" "0,0 $SCREEN"
steady_window_shot "$win" "$OUT/fullscreen-splash.png"
landscape_of "$OUT/fullscreen-splash.png" "$PICTURE" "$WORK/splash-third.png"
diff=$(compare -metric AE "$WORK/splash-third.png" "$WORK/splash-rgb.png" null: 2>&1 || true)
[ "$diff" = 0 ] || fail "the splash on the full screen differs from the picture in $diff pixels"
max=$(bars_max "$OUT/fullscreen-splash.png" "$PICTURE")
[ "$max" = 0 ] || fail "the splash's bars are not black (a channel reaches $max)"

# A tap at landscape (50, 30): screen (50 * 3 1/3, 66 + 30 * 3 1/3), a pixel into the block.
xdotool mousemove --window "$win" 168 168 click 1
# Taps on the bars, above and below: nothing.
xdotool mousemove --window "$win" 800 30 click 1
xdotool mousemove --window "$win" 800 1160 click 1
# A drag from landscape (240, 310) onto the bottom bar: it stays on the edge.
xdotool mousemove --window "$win" 801 1101 mousedown 1
xdotool mousemove --window "$win" 801 1160
xdotool mousemove --window "$win" 811 1170 mouseup 1
# The picture's corners.
xdotool mousemove --window "$win" 0 66 click 1
xdotool mousemove --window "$win" 1599 1132 click 1
# The toggle keys reach nothing; Escape is still the back gesture.
xdotool key --window "$win" alt+Return
wait_geometry "$win" 960x640
xdotool key --window "$win" F11
wait_geometry "$win" "0,0 $SCREEN"
xdotool key --window "$win" Escape
xdotool key --window "$win" F11
wait_geometry "$win" 960x640
# Back in the window the mapping is the window's again: landscape (50, 30).
xdotool mousemove --window "$win" 100 60 click 1

wait_lines "$trace" 13 || true
expected="press landscape 50 30
release landscape 50 30
press landscape 240 310
drag landscape 240 319
drag landscape 243 319
release landscape 243 319
press landscape 0 0
release landscape 0 0
press landscape 479 319
release landscape 479 319
back
press landscape 50 30
release landscape 50 30"
actual=$(sed -E 's/^[0-9]+ //; s/ device [^ ]+ [^ ]+//' "$trace")
if [ "$actual" != "$expected" ]; then
  echo "expected:"; echo "$expected"; echo "got:"; cat "$trace"
  fail "input through the letterbox differs"
fi
# The device positions are the portrait surface's, as in the window.
grep -q '^[0-9]* press device 290 50 landscape 50 30$' "$trace" || fail "device position of the tap: $(head -n1 "$trace")"

# In the menus, on the full screen, a tap on the options button opens the options: its sound
# check box appears at landscape (264, 99) to (296, 131), screen (880, 396) to (987, 503).
release_clock "$hold"
# The menus move behind their buttons: a picture of them is one taken after a frame drawn at
# the new size.
window_after_frames() {
  wait_frame $(($(frames_shown) + 2))
  window_shot "$win" "$1"
}
menus_in_window() {
  window_after_frames "$WORK/window.png"
  convert "$WORK/window.png" -sample 480x320 "$WORK/window-half.png"
  ! same_pictures "$WORK/window-half.png" "$WORK/splash-rgb.png"
}
wait_until "$WAIT_SECONDS" "the menus did not follow the splash" menus_in_window
xdotool key --window "$win" F11
wait_geometry "$win" "0,0 $SCREEN"
brightest() { convert "$1" -crop 96x96+885+402 +repage -colorspace gray -format '%[fx:int(255*maxima)]' info:; }
# The splash fades out over the menus' first frames, its title across the check box's place.
dark_before_tap() {
  window_after_frames "$OUT/fullscreen-menu.png"
  [ "$(brightest "$OUT/fullscreen-menu.png")" -lt 100 ]
}
wait_until "$WAIT_SECONDS" "the check box's place is lit before the tap" dark_before_tap
xdotool mousemove --window "$win" 321 717 click 1   # landscape (96, 195): the options button
options_shown() {
  window_after_frames "$OUT/fullscreen-options.png"
  [ "$(brightest "$OUT/fullscreen-options.png")" -gt 150 ]
}
wait_until "$WAIT_SECONDS" "the tap on the options button did not open the options" options_shown

wmctrl -i -c "$win"
wait_exit "$game"
[ "$EXIT_STATUS" = 0 ] || fail "the game ended with status $EXIT_STATUS: $(cat "$WORK/game.log")"
echo "full screen and back, upright and centred, input through the letterbox, a menu button on the full screen"
