#!/usr/bin/env bash
# The window resized by the window manager's own request to 1280 x 720, 700 x 700, 1920 x 1080
# and back to 960 x 640, and maximised: the picture always fills the largest area of the
# phone's shape, centred between black bars, in both presents; and in the real game a click on
# a menu button acts on that button at every size, while a click on the bars reaches nothing.
XVFB_SCREEN=2560x1600x24
source "$(dirname "$0")/lib.sh"
PATTERN=${PATTERN:-$(pwd)/tests/e2e/e2e_pattern}
OUT=${OUT:-$(pwd)/e2e-output}
mkdir -p "$OUT/resize"
start_x

# Window size, then where the picture lies in it: WxH+LEFT+TOP.
SIZES="1280x720 1080x720+100+0
700x700 700x467+0+116
1920x1080 1620x1080+150+0
960x640 960x640+0+0"

window_size() { xdotool getwindowgeometry "$1" | awk '/Geometry/ {print $2}'; }

resize() {
  local win=$1 size=$2 deadline=$((SECONDS + 30))
  wmctrl -i -r "$win" -e "0,-1,-1,${size%x*},${size#*x}"
  while [ "$SECONDS" -lt "$deadline" ]; do
    [ "$(window_size "$win")" = "$size" ] && return 0
    sleep 0.05
  done
  fail "the window is $(window_size "$win"), not $size"
}

# The box round everything that is not black: the picture, since the pattern's grey fills it
# (a black frame round the shot first, so that a picture without bars has its box too).
picture_box() {
  convert "$1" -threshold 1% -bordercolor black -border 1 -trim \
    -format '%wx%h+%[fx:page.x-1]+%[fx:page.y-1]' info:
}

# Takes screenshots until the picture lies where it should (the stand-in lays it out at the
# next frame after the resize), leaving the last one in FILE.
wait_picture() {
  local win=$1 want=$2 file=$3 got= deadline=$((SECONDS + 60))
  while [ "$SECONDS" -lt "$deadline" ]; do
    import -window "$win" "$file"
    got=$(picture_box "$file")
    [ "$got" = "$want" ] && return 0
    sleep 0.05
  done
  fail "the picture lies at $got, not $want"
}

for present in software gl; do
  gl=0
  [ "$present" = gl ] && gl=1
  QUORVANE_TEST_GL_PRESENT=$gl "$PATTERN" &
  app=$!
  PIDS+=($app)
  win=$(wait_window)
  while read -r size box; do
    resize "$win" "$size"
    shot="$OUT/resize/pattern-$present-$size.png"
    wait_picture "$win" "$box" "$shot"
    read -r pw ph left top <<<"$(sed -E 's/[x+]/ /g' <<<"$box")"
    right=$((left + pw - 1)) bottom=$((top + ph - 1))
    # The picture's corners and the F stand where the phone has them.
    while read -r lx ly colour what; do
      x=$((left + (2 * lx + 1) * pw / 960)) y=$((top + (2 * ly + 1) * ph / 640))
      got=$(pixel "$shot" "$x" "$y")
      [ "$got" = "$colour" ] || fail "$present $size: $what at ($x, $y) is $got, not $colour"
    done <<'CASES'
0 0 255,0,0 the top-left corner, red
479 0 0,255,0 the top-right corner, green
0 319 0,0,255 the bottom-left corner, blue
479 319 255,255,255 the bottom-right corner, white
200 110 255,255,0 the top bar of the F
110 200 255,255,0 the stem of the F
200 170 0,255,255 the middle bar of the F
380 200 51,51,51 the background
CASES
    [ "$(pixel "$shot" "$left" "$top")" = 255,0,0 ] || fail "$present $size: the picture's first pixel"
    [ "$(pixel "$shot" "$right" "$bottom")" = 255,255,255 ] || fail "$present $size: its last pixel"
  done <<<"$SIZES"
  # Maximised, whatever size the window manager gives it, and back.
  wmctrl -i -r "$win" -b add,maximized_vert,maximized_horz
  deadline=$((SECONDS + 30))
  while [ "$SECONDS" -lt "$deadline" ]; do
    [ "$(window_size "$win")" != 960x640 ] && break
    sleep 0.05
  done
  read -r w h <<<"$(window_size "$win" | tr x ' ')"
  if [ $((w * 320)) -le $((h * 480)) ]; then
    pw=$w ph=$(( (2 * w * 320 + 480) / 960 ))
  else
    ph=$h pw=$(( (2 * h * 480 + 320) / 640 ))
  fi
  wait_picture "$win" "${pw}x${ph}+$(( (w - pw) / 2 ))+$(( (h - ph) / 2 ))" "$OUT/resize/pattern-$present-maximised.png"
  wmctrl -i -r "$win" -b remove,maximized_vert,maximized_horz
  wait_picture "$win" 960x640+0+0 "$WORK/restored.png"
  wmctrl -i -c "$win"
  wait_exit "$app" 10
  [ "$EXIT_STATUS" = 0 ] || fail "$present: the pattern program ended with status $EXIT_STATUS"
done

# The game's menus at every size: a click on the options button opens the options (its sound
# check box lights up at landscape (264, 99) to (296, 131)); Escape goes back. A click on the
# bars before it reaches nothing: the next line the game receives is the button's press.
trace="$WORK/trace.txt"
QUORVANE_TEST_TRACE="$trace" "$GAME" >"$WORK/game.log" 2>&1 &
game=$!
PIDS+=($game)
win=$(wait_window)
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
brightest() { convert "$1" -crop "$2" +repage -colorspace gray -format '%[fx:int(255*maxima)]' info:; }
lines=0
while read -r size box; do
  resize "$win" "$size"
  read -r pw ph left top <<<"$(sed -E 's/[x+]/ /g' <<<"$box")"
  at() { echo "$((left + (2 * $1 + 1) * pw / 960)) $((top + (2 * $2 + 1) * ph / 640))"; }
  area() {
    local x0 y0 x1 y1
    read -r x0 y0 <<<"$(at "$1" "$2")"
    read -r x1 y1 <<<"$(at "$3" "$4")"
    echo "$((x1 - x0))x$((y1 - y0))+$x0+$y0"
  }
  # Where the options' sound check box shows, and the main menu's "PLAY".
  box_area=$(area 268 103 292 127)
  play_area=$(area 350 215 450 240)
  # The bars: in the middle of the first one (960 x 640 has none).
  bar=
  if [ "$left" -gt 0 ]; then bar="$((left / 2)) $((ph / 2))"; elif [ "$top" -gt 0 ]; then bar="$((pw / 2)) $((top / 2))"; fi
  shot="$OUT/resize/menu-$size.png"
  # The main menu, laid out at this size (the first time, once the splash has gone).
  deadline=$((SECONDS + 90))
  while [ "$SECONDS" -lt "$deadline" ]; do
    import -window "$win" "$shot"
    [ "$(brightest "$shot" "$box_area")" -lt 100 ] && [ "$(brightest "$shot" "$play_area")" -gt 200 ] && break
    sleep 0.05
  done
  [ "$(brightest "$shot" "$play_area")" -gt 200 ] || fail "$size: the main menu did not show"
  # shellcheck disable=SC2086
  [ -z "$bar" ] || xdotool mousemove --window "$win" $bar click 1
  # shellcheck disable=SC2046
  xdotool mousemove --window "$win" $(at 96 195) click 1
  lines=$((lines + 2))
  wait_lines "$trace" "$lines" || fail "$size: the click on the options button did not reach the game"
  sed -n "$((lines - 1))p" "$trace" | grep -q ' press .* landscape 96 195$' \
    || fail "$size: the game received $(sed -n "$((lines - 1))p" "$trace"), not the options button's press"
  deadline=$((SECONDS + 60))
  while [ "$SECONDS" -lt "$deadline" ]; do
    import -window "$win" "$OUT/resize/options-$size.png"
    [ "$(brightest "$OUT/resize/options-$size.png" "$box_area")" -gt 150 ] && break
    sleep 0.05
  done
  [ "$(brightest "$OUT/resize/options-$size.png" "$box_area")" -gt 150 ] \
    || fail "$size: the click on the options button did not open the options"
  xdotool key --window "$win" Escape
  lines=$((lines + 1))
  wait_lines "$trace" "$lines" || fail "$size: Escape did not reach the game"
done <<<"$SIZES"
[ "$(wc -l <"$trace")" = "$lines" ] || fail "the game received more than the buttons' clicks: $(cat "$trace")"

wmctrl -i -c "$win"
wait_exit "$game" 10
[ "$EXIT_STATUS" = 0 ] || fail "the game ended with status $EXIT_STATUS: $(cat "$WORK/game.log")"
echo "resized to every size: the picture fills its largest area, buttons act, bars do not"
