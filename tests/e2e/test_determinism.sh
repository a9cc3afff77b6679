#!/usr/bin/env bash
# The test mode: the same script run twice gives the same trace and the same saved frames;
# scripted input reaches the game at its frame and landscape position; the program quits
# after the given frame with status 0.
source "$(dirname "$0")/lib.sh"
OUT=${OUT:-$(pwd)/e2e-output}
mkdir -p "$OUT"
start_x --no-wm

cat >"$WORK/script" <<'SCRIPT'
# a tap, a swipe, the back gesture, frames from the splash and from the menus
5 press 240 160
6 release 240 160
10 press 100 300
11 drag 150 300
12 drag 200 290
13 release 200 290
20 back
30 shot splash.png
310 shot menus.png
310 quit
SCRIPT

for run in 1 2; do
  mkdir -p "$WORK/run$run" "$WORK/app$run"
  for folder in Config Audio Graphics; do ln -s "$DATA/$folder" "$WORK/app$run/$folder"; done
  (cd "$WORK/run$run" && QUORVANE_APP_DIR="$WORK/app$run/" QUORVANE_TEST_SCRIPT="$WORK/script" \
     QUORVANE_TEST_TRACE="$WORK/run$run/trace.txt" timeout 60 "$GAME" >"$WORK/run$run/out.log" 2>&1) \
    || fail "run $run exited with status $?"
done

expected="5 press device 160 240 landscape 240 160
6 release device 160 240 landscape 240 160
10 press device 20 100 landscape 100 300
11 drag device 20 150 landscape 150 300
12 drag device 30 200 landscape 200 290
13 release device 30 200 landscape 200 290
20 back"
[ "$(cat "$WORK/run1/trace.txt")" = "$expected" ] || { cat "$WORK/run1/trace.txt"; fail "scripted trace"; }
cmp "$WORK/run1/trace.txt" "$WORK/run2/trace.txt" || fail "traces differ"
for shot in splash menus; do
  [ "$(identify -format '%wx%h' "$WORK/run1/$shot.png")" = 480x320 ] || fail "$shot frame size"
  cmp "$WORK/run1/$shot.png" "$WORK/run2/$shot.png" || fail "$shot frames differ"
  cp "$WORK/run1/$shot.png" "$OUT/determinism-$shot.png"
done
echo "two runs gave identical traces and frames"
