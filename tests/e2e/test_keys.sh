#!/usr/bin/env bash
# The keys through real X input, each as the phone's own gesture in the real game: Space and the
# right button launch a rocket at the tank under the pointer, the arrows and A, D, S turn the
# view, P and Pause open the pause menu (Escape resumes), a key held for a second makes one
# gesture, and Ctrl+Q ends the program with status 0.
source "$(dirname "$0")/lib.sh"
KEYS=${KEYS:-$(pwd)/tests/e2e/e2e_keys}
start_x

report="$WORK/report.txt"
trace="$WORK/trace.txt"
QUORVANE_TEST_TRACE="$trace" "$KEYS" >"$report" 2>"$WORK/keys.err" &
game=$!
PIDS+=($game)
win=$(wait_window)

# Waits for the report's next line that matches, after the lines already taken; leaves it in LINE.
taken=0
next_report() {
  local pattern=$1 n deadline=$((SECONDS + 60))
  while [ "$SECONDS" -lt "$deadline" ]; do
    n=$(awk -v from="$taken" -v re="$pattern" 'NR > from && $0 ~ re {print NR; exit}' "$report")
    if [ -n "$n" ]; then
      LINE=$(sed -n "${n}p" "$report")
      taken=$n
      return 0
    fi
    kill -0 "$game" 2>/dev/null || fail "the game ended while waiting for '$pattern'"
    sleep 0.05
  done
  fail "no '$pattern' in the report: $(cat "$report")"
}

# The menus come after the splash; the battlefield is ready then.
next_report '^ready '
read -r _ tank1 x1 y1 tank2 x2 y2 <<<"$LINE"
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"

# The pointer rests on the first tank (the window shows each landscape pixel as 2 x 2): Space.
xdotool mousemove --window "$win" $((2 * x1)) $((2 * y1))
xdotool key --window "$win" space
next_report '^rocket '
[ "$LINE" = "rocket $tank1" ] || fail "Space: $LINE, not a rocket at tank $tank1"
# The right button on the second tank, once the launcher is ready again.
next_report '^armed$'
xdotool mousemove --window "$win" $((2 * x2)) $((2 * y2)) click 3
next_report '^rocket '
[ "$LINE" = "rocket $tank2" ] || fail "right button: $LINE, not a rocket at tank $tank2"

# The turns: each key's heading, from the one before.
heading=0
turn() {
  local key=$1 want=$2 got
  xdotool key --window "$win" "$key"
  next_report '^heading '
  got=$(( (${LINE#heading } - heading + 720) % 360 ))
  [ "$got" = "$want" ] || fail "$key turned the turret by $got degrees, not $want"
  heading=${LINE#heading }
}
turn Right 90
turn Left 270
turn d 90
turn a 270
turn Down 180
turn s 180

# Held for a second, with the system's repeats: one quarter turn (two would report 180).
xdotool keydown --window "$win" Right
sleep 1  # the key is held for this long: the input itself, not a wait for a state
xdotool keyup --window "$win" Right
next_report '^heading '
got=$(( (${LINE#heading } - heading + 720) % 360 ))
[ "$got" = 90 ] || fail "Right held for a second turned the turret by $got degrees"

# The pause menu, by P and by Pause; Escape resumes play from it.
for key in p Pause; do
  xdotool key --window "$win" "$key"
  next_report '^(paused|playing)$'
  [ "$LINE" = paused ] || fail "$key: $LINE"
  xdotool key --window "$win" Escape
  next_report '^(paused|playing)$'
  [ "$LINE" = playing ] || fail "Escape after $key: $LINE"
done

# The game received touches only: 2 double taps, 6 turns and the held key's one swipe.
presses=$(grep -c ' press ' "$trace" || true)
[ "$presses" = 11 ] || fail "the game received $presses presses, not 11: $(cat "$trace")"
[ "$(grep -c ' back$' "$trace" || true)" = 2 ] || fail "the two Escapes are not the only back gestures"

xdotool key --window "$win" ctrl+q
wait_exit "$game" 10
[ "$EXIT_STATUS" = 0 ] || fail "Ctrl+Q ended the game with status $EXIT_STATUS: $(cat "$WORK/keys.err")"
echo "keys: rockets at the pointer, turns, pause, one gesture per held key, Ctrl+Q"
