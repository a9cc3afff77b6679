#!/usr/bin/env bash
# The picture drawn in landscape pixels shows in the window upright and unmirrored, each
# corner where it belongs, every surface pixel a 2 x 2 block; and the test mode's saved frame
# is the same picture at 1:1.
source "$(dirname "$0")/lib.sh"
PATTERN=${PATTERN:-$(pwd)/tests/e2e/e2e_pattern}
OUT=${OUT:-$(pwd)/e2e-output}
mkdir -p "$OUT"
start_x --no-wm

# Both ways of showing the surface: the processor's (without a graphics card, as here) and
# the textured quad a graphics card draws.
for present in software gl; do
  gl=0
  [ "$present" = gl ] && gl=1
  QUORVANE_TEST_GL_PRESENT=$gl "$PATTERN" &
  app=$!
  PIDS+=($app)
  win=$(wait_window)
  steady_window_shot "$win" "$OUT/pattern-window-$present.png"
  kill "$app"
  wait "$app" 2>/dev/null || true
  wait_no_window

  size=$(identify -format '%wx%h' "$OUT/pattern-window-$present.png")
  [ "$size" = 960x640 ] || fail "$present: screenshot is $size"

  # Window pixel, expected colour: the corners, the F's bars and the background.
  while read -r x y colour what; do
    got=$(pixel "$OUT/pattern-window-$present.png" "$x" "$y")
    [ "$got" = "$colour" ] || fail "$present: $what at window ($x, $y) is $got, not $colour"
  done <<'CASES'
40 40 255,0,0 top-left red
920 40 0,255,0 top-right green
40 600 0,0,255 bottom-left blue
920 600 255,255,255 bottom-right white
400 220 255,255,0 top bar of the F
220 400 255,255,0 stem of the F
400 340 0,255,255 middle bar of the F
800 400 51,51,51 background
0 0 255,0,0 first pixel
959 639 255,255,255 last pixel
CASES
done
cmp <(convert "$OUT/pattern-window-software.png" rgb:-) <(convert "$OUT/pattern-window-gl.png" rgb:-) \
  || fail "the two presents differ"

# The saved frame of the test mode is the same picture at 1:1.
cat >"$WORK/script" <<SCRIPT
3 shot $OUT/pattern-frame.png
3 quit
SCRIPT
QUORVANE_TEST_SCRIPT="$WORK/script" "$PATTERN"
[ "$(identify -format '%wx%h' "$OUT/pattern-frame.png")" = 480x320 ] || fail "saved frame size"
convert "$OUT/pattern-window-software.png" -sample 50% "$WORK/window-half.png"
diff=$(compare -metric AE "$WORK/window-half.png" "$OUT/pattern-frame.png" null: 2>&1 || true)
[ "$diff" = 0 ] || fail "saved frame differs from the window in $diff pixels"
echo "pattern upright in the window and in the saved frame"
