#!/usr/bin/env bash
# The splash: during the loading phase the window shows Splash_lite.png drawn through the
# renderer, centred, at 1:1 (so the window, halved, is the picture itself).
source "$(dirname "$0")/lib.sh"
OUT=${OUT:-$(pwd)/e2e-output}
mkdir -p "$OUT"
start_x

# The splash lasts five seconds of the game's clock, which is held for the test: a busy
# machine's slow first frames or slow pictures cannot miss it.
touch "$WORK/hold"
QUORVANE_TEST_HOLD="$WORK/hold" "$GAME" >"$WORK/out.log" 2>&1 &
game=$!
PIDS+=($game)
win=$(wait_window)
steady_window_shot "$win" "$OUT/splash-window.png"
wmctrl -i -c "$win"
wait_exit "$game"
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"

convert "$OUT/splash-window.png" -sample 50% "$WORK/half.png"
convert "$DATA/Graphics/Splash_lite.png" -alpha off "$WORK/splash-rgb.png"
diff=$(compare -metric AE "$WORK/half.png" "$WORK/splash-rgb.png" null: 2>&1 || true)
echo "pixels differing from the picture: $diff"
[ "$diff" = 0 ] || fail "the splash in the window is not the picture at 1:1"
