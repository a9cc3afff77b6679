#!/usr/bin/env bash
# Starting without what the game needs: no display at all, a DISPLAY that names no server, and
# an application folder without the game's data. The first two must end within seconds with
# the message and status 1, whatever driver SDL would fall back to; a driver chosen on purpose
# (SDL_VIDEODRIVER=offscreen) still runs the game; missing data gives one message naming the
# folder and what it lacks.
source "$(dirname "$0")/lib.sh"
printf '30 quit\n' >"$WORK/quit.script"

expect_no_display() {
  local what=$1 status=0
  shift
  local started=$SECONDS
  timeout 20 env "$@" "$GAME" >"$WORK/out.txt" 2>&1 || status=$?
  [ "$status" -eq 1 ] || fail "$what: status $status instead of 1: $(tail -n 3 "$WORK/out.txt")"
  [ $((SECONDS - started)) -le 10 ] || fail "$what: took $((SECONDS - started)) s"
  grep -q "cannot open the game's window" "$WORK/out.txt" || fail "$what: no message: $(cat "$WORK/out.txt")"
  grep -q "a display is needed" "$WORK/out.txt" || fail "$what: no advice"
  echo "$what: the message and status 1"
}
expect_no_display "no display" -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER
expect_no_display "DISPLAY naming no server" -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:987

status=0
timeout 60 env -u DISPLAY SDL_VIDEODRIVER=offscreen QUORVANE_TEST_SCRIPT="$WORK/quit.script" "$GAME" \
  >"$WORK/offscreen.txt" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "a driver chosen on purpose: status $status: $(tail -n 3 "$WORK/offscreen.txt")"
echo "SDL_VIDEODRIVER=offscreen chosen on purpose: runs"

empty="$WORK/empty/"
mkdir -p "$empty"
status=0
QUORVANE_APP_DIR=$empty timeout 60 env -u DISPLAY SDL_VIDEODRIVER=offscreen \
  QUORVANE_TEST_SCRIPT="$WORK/quit.script" "$GAME" >"$WORK/nodata.out" 2>"$WORK/nodata.err" || status=$?
[ "$status" -eq 0 ] || fail "no data: status $status"
[ "$(grep -c . "$WORK/nodata.err")" -eq 1 ] || fail "no data: not one message: $(cat "$WORK/nodata.err")"
grep -q "no game data in $empty: it lacks Config/, Audio/, Graphics/" "$WORK/nodata.err" ||
  fail "no data: $(cat "$WORK/nodata.err")"
! grep -q "Unable to load" "$WORK/nodata.out" || fail "no data: a message per file"
echo "no data: one message naming the folder and what it lacks"
