#!/usr/bin/env bash
# Real X input reaches the game's input routing in the phone's terms: presses and drags of the
# left button at known window pixels arrive at the matching landscape positions, the right
# button is a double tap where it is pressed, the middle button and the wheel arrive nowhere,
# Escape is the back gesture and keys that mean nothing arrive nowhere, and closing the window
# as a player does ends the program with status 0.
source "$(dirname "$0")/lib.sh"
start_x

trace="$WORK/trace.txt"
QUORVANE_TEST_TRACE="$trace" "$GAME" >"$WORK/out.log" 2>&1 &
game=$!
PIDS+=($game)
win=$(wait_window)

size=$(xdotool getwindowgeometry "$win" | awk '/Geometry/ {print $2}')
[ "$size" = 960x640 ] || fail "window is $size, not 960x640"

xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"

# A tap at window (100, 60): landscape (50, 30).
xdotool mousemove --window "$win" 100 60 click 1
# Hovering without a button is no touch on the phone.
xdotool mousemove --window "$win" 500 500 mousemove --window "$win" 520 510
# The right button: a double tap at window (520, 510), landscape (260, 255). The middle
# button and the wheel: nothing.
xdotool click 3 click 2 click 4 click 5
# A drag from window (200, 100) to (400, 200): landscape (100, 50) to (200, 100).
xdotool mousemove --window "$win" 200 100 mousedown 1
xdotool mousemove --window "$win" 300 150
xdotool mousemove --window "$win" 400 200 mouseup 1
# A drag with the right button held is no drag: its press taps twice, at landscape (300, 150).
xdotool mousemove --window "$win" 600 300 mousedown 3 mousemove --window "$win" 700 350 mouseup 3
# The corners of the window: landscape (0, 0) and (479, 319).
xdotool mousemove --window "$win" 0 0 click 1
xdotool mousemove --window "$win" 959 639 click 1
xdotool key --window "$win" Escape
xdotool key --window "$win" x

wait_lines "$trace" 19 || true
expected="press landscape 50 30
release landscape 50 30
press landscape 260 255
release landscape 260 255
press landscape 260 255
release landscape 260 255
press landscape 100 50
drag landscape 150 75
drag landscape 200 100
release landscape 200 100
press landscape 300 150
release landscape 300 150
press landscape 300 150
release landscape 300 150
press landscape 0 0
release landscape 0 0
press landscape 479 319
release landscape 479 319
back"
actual=$(sed -E 's/^[0-9]+ //; s/ device [^ ]+ [^ ]+//' "$trace")
if [ "$actual" != "$expected" ]; then
  echo "expected:"; echo "$expected"; echo "got:"; cat "$trace"
  fail "routed input differs"
fi

# The device positions are the portrait surface's: x runs up the window, y along it.
grep -q '^[0-9]* press device 290 50 landscape 50 30$' "$trace" || fail "device position of the tap: $(head -n1 "$trace")"

# All at once, as a busy machine hands them over in one frame: the game stopped while a right
# click, Escape and a drag come, then let go. The double tap's four touches come first, then
# everything else in its order, the drag's every move among it.
before=$(wc -l <"$trace")
kill -STOP "$game"
xdotool mousemove --window "$win" 700 300 click 3
xdotool key --window "$win" Escape
xdotool mousemove --window "$win" 100 400 mousedown 1
xdotool mousemove --window "$win" 150 420
xdotool mousemove --window "$win" 200 440 mouseup 1
kill -CONT "$game"
wait_lines "$trace" $((before + 9)) || true
expected="press landscape 350 150
release landscape 350 150
press landscape 350 150
release landscape 350 150
back
press landscape 50 200
drag landscape 75 210
drag landscape 100 220
release landscape 100 220"
actual=$(tail -n +$((before + 1)) "$trace" | sed -E 's/^[0-9]+ //; s/ device [^ ]+ [^ ]+//')
if [ "$actual" != "$expected" ]; then
  echo "expected:"; echo "$expected"; echo "got:"; tail -n +$((before + 1)) "$trace"
  fail "input handed over at once is out of order"
fi

wmctrl -i -c "$win"
wait_exit "$game"
status=$EXIT_STATUS
[ "$status" = 0 ] || fail "closing the window ended the game with status $status"
echo "input routed as expected; closed with status 0"
