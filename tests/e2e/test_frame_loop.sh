#!/usr/bin/env bash
# The splash lasts more than 5 s: with the clock moving 16,667 µs a frame, the menus are
# entered in the 302nd frame (5,016 ms after start-up; the 301st comes at exactly 5,000 ms), once,
# with a loading step in every frame before; the program then ends with status 0 when asked.
source "$(dirname "$0")/lib.sh"
LOOP=${LOOP:-$(pwd)/tests/e2e/e2e_loop}
start_x --no-wm

echo "400 quit" >"$WORK/script"
QUORVANE_TEST_SCRIPT="$WORK/script" timeout 60 "$LOOP" >"$WORK/out.txt" 2>&1 || fail "status $?: $(cat "$WORK/out.txt")"
cat "$WORK/out.txt"
expected="menus entered in frame 302 after 301 loading steps
exit 0, 99 menu updates"
[ "$(cat "$WORK/out.txt")" = "$expected" ] || fail "frame loop timing"
