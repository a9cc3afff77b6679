#!/usr/bin/env bash
# No sound device: the game plays on in silence. The menus come, an onslaught game starts from
# them and plays, closing the window ends the program with status 0, and standard error holds
# one line, which says why there is no sound.
source "$(dirname "$0")/lib.sh"
OUT=${OUT:-$(pwd)/e2e-output}
mkdir -p "$OUT"
start_x

SDL_AUDIODRIVER=nosuchdriver "$GAME" >"$WORK/out.log" 2>"$WORK/err.log" &
game=$!
PIDS+=($game)
win=$(wait_window)
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"

# The brightest grey in a landscape area of the 960 x 640 window (2 x 2 pixels each).
brightest() {
  convert "$1" -crop "$((2 * $4))x$((2 * $5))+$((2 * $2))+$((2 * $3))" +repage -colorspace gray \
    -format '%[fx:int(255*maxima)]' info:
}
# Takes screenshots until the landscape area X Y W H lights up (a minute at most: a busy
# machine draws slowly).
wait_lit() {
  local what=$1 deadline=$((SECONDS + 60))
  shift
  while [ "$SECONDS" -lt "$deadline" ]; do
    kill -0 "$game" 2>/dev/null || fail "the game ended waiting for $what: $(cat "$WORK/err.log")"
    import -window "$win" "$WORK/shot.png"
    [ "$(brightest "$WORK/shot.png" "$@")" -gt 200 ] && return 0
    sleep 0.05
  done
  fail "$what did not show"
}

wait_lit "the main menu's PLAY" 350 215 100 25
xdotool mousemove --window "$win" 800 456 click 1          # PLAY, landscape (400, 228)
wait_lit "the mode choice's onslaught" 160 190 160 20
xdotool mousemove --window "$win" 480 396 click 1          # onslaught, landscape (240, 198)
# Its first tip comes up over play (the folder is new); its close button is at the top right.
wait_lit "the first tip" 5 5 170 20
# A panel takes presses once it has faded in: its title holds still from one frame to the next.
deadline=$((SECONDS + WAIT_SECONDS))
until steady "$QUORVANE_TEST_STATUS" 340x40+10+10 "$WORK/tip-a.png" "$WORK/tip-b.png" window_shot "$win"; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the first tip did not finish fading in"
done
xdotool mousemove --window "$win" 910 50 click 1           # landscape (455, 25)
# Play, the tip gone: the radar at the bottom left is lit in full.
wait_lit "the radar" 20 195 100 100
cp "$WORK/shot.png" "$OUT/no-sound-play.png"
# ...and the game goes on: the picture changes as play runs.
deadline=$((SECONDS + 60))
while [ "$SECONDS" -lt "$deadline" ]; do
  import -window "$win" "$WORK/later.png"
  diff=$(compare -metric AE "$WORK/shot.png" "$WORK/later.png" null: 2>&1 || true)
  [ "$diff" != 0 ] && break
  sleep 0.05
done
[ "$diff" != 0 ] || fail "play stood still"

wmctrl -i -c "$win"
wait_exit "$game" 10
[ "$EXIT_STATUS" = 0 ] || fail "closing the window ended the game with status $EXIT_STATUS"
[ "$(wc -l <"$WORK/err.log")" = 1 ] || fail "standard error holds more than one line: $(cat "$WORK/err.log")"
grep -q "^quorvane: no sound device could be opened (.*nosuchdriver.*): playing on without sound$" "$WORK/err.log" \
  || fail "standard error: $(cat "$WORK/err.log")"
! grep -q "Unable to" "$WORK/out.log" || fail "the game reported an audio failure: $(cat "$WORK/out.log")"
echo "without a sound device: menus, play, status 0 and one line: $(cat "$WORK/err.log")"
