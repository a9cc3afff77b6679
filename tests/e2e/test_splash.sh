#!/usr/bin/env bash
# The splash: during the loading phase the window shows Splash_lite.png drawn through the
# renderer, centred, at 1:1 (so the window, halved, is the picture itself).
#
# The splash lasts five seconds of the game's clock, which is held for the test: a busy
# machine's slow first frames or slow pictures cannot miss it. The hold itself is checked too:
# the splash outlasts six seconds of frames (frames come at most 60 a second), and once the
# clock runs again the menus follow.
source "$(dirname "$0")/lib.sh"
OUT=${OUT:-$(pwd)/e2e-output}
mkdir -p "$OUT"
start_x

convert "$DATA/Graphics/Splash_lite.png" -alpha off "$WORK/splash-rgb.png"
# Whether window picture FILE is the splash at 1:1.
shows_splash() {
  convert "$1" -sample 50% "$WORK/half.png"
  same_pictures "$WORK/half.png" "$WORK/splash-rgb.png"
}

hold="$WORK/hold"
touch "$hold"
QUORVANE_TEST_HOLD="$hold" "$GAME" >"$WORK/out.log" 2>&1 &
game=$!
PIDS+=($game)
win=$(wait_window)
steady_window_shot "$win" "$OUT/splash-window.png"
shows_splash "$OUT/splash-window.png" ||
  fail "the splash in the window is not the picture at 1:1 ($(compare -metric AE "$WORK/half.png" "$WORK/splash-rgb.png" null: 2>&1 || true) pixels differ)"

wait_frame 360
window_shot "$win" "$WORK/held.png"
shows_splash "$WORK/held.png" || fail "the splash ended while the clock was held"
release_clock "$hold"
menus() { window_shot "$win" "$WORK/later.png"; ! shows_splash "$WORK/later.png"; }
wait_until "$WAIT_SECONDS" "the menus did not follow the splash once the clock ran again" menus

wmctrl -i -c "$win"
wait_exit "$game"
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"
echo "the splash at 1:1, held with the clock, then the menus"
