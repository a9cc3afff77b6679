#!/usr/bin/env bash
# Starting in the ways a player can: the window's size for each screen and scale, the
# application folder made with links to the data, and the message (with a line saying what to
# do) and exit status without a display. Without a sound device the game plays on: see
# test_no_sound.sh.
source "$(dirname "$0")/lib.sh"

# No display: a message and a non-zero status, never a crash.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$GAME" >"$WORK/nodisplay.out" 2>"$WORK/nodisplay.err" || status=$?
[ "$status" -ne 0 ] && [ "$status" -lt 128 ] || fail "without a display the status is $status"
# The message, then what to do about it.
lines=$(grep -A1 "^quorvane: cannot open the game's window: " "$WORK/nodisplay.err" || true)
[ -n "$lines" ] || fail "no message without a display: $(cat "$WORK/nodisplay.err")"
grep -q "^quorvane: a display is needed: start the game from a desktop session" <<<"$lines" \
  || fail "no advice without a display: $(cat "$WORK/nodisplay.err")"

start_x

# Window sizes, by the screen, the scale and the desktop's pixel density (Xft.dpi, as desktops
# set it for X programs; "-" for none): a denser desktop gets a larger first window, as far as
# it fits the 1600 x 1200 screen, and QUORVANE_SCALE still rules.
while read -r screen scale dpi size; do
  if [ "$dpi" = - ]; then
    xprop -root -remove RESOURCE_MANAGER
  else
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t%s\n' "$dpi")"
  fi
  [ "$scale" = - ] && scale=
  env QUORVANE_SCREEN="$screen" QUORVANE_SCALE="$scale" "$GAME" >/dev/null 2>&1 &
  game=$!
  PIDS+=($game)
  win=$(wait_window)
  got=$(xdotool getwindowgeometry "$win" | awk '/Geometry/ {print $2}')
  wmctrl -i -c "$win"
  wait_exit "$game"
  status=$EXIT_STATUS
  what="screen '$screen' scale '$scale' dpi $dpi"
  [ "$got" = "$size" ] || fail "$what: window $got, not $size"
  [ "$status" = 0 ] || fail "$what: status $status"
done <<'CASES'
normal 2 - 960x640
small 2 - 800x640
normal 3 - 1440x960
normal 1 - 480x320
normal nonsense - 960x640
normal - - 960x640
normal - 96 960x640
normal - 120 1440x960
normal - 192 1440x960
small - 192 1200x960
normal 1 192 480x320
CASES
xprop -root -remove RESOURCE_MANAGER

# The player's own folder: made on the first start, with links to the running program's data,
# pointed there again at every start; a real folder in their place is left alone.
home="$WORK/home"
mkdir -p "$home/.local/share/quorvane"
ln -s /nonexistent/Config "$home/.local/share/quorvane/Config"
mkdir "$home/.local/share/quorvane/Audio"
env -u QUORVANE_APP_DIR -u XDG_DATA_HOME HOME="$home" "$GAME" >/dev/null 2>"$WORK/folder.err" &
game=$!
PIDS+=($game)
win=$(wait_window)
wmctrl -i -c "$win"
wait_exit "$game"
folder="$home/.local/share/quorvane"
data=$(readlink -f "$(dirname "$0")/../../data")
[ "$(readlink "$folder/Config")" = "$data/Config" ] || fail "Config link is $(readlink "$folder/Config")"
[ "$(readlink "$folder/Graphics")" = "$data/Graphics" ] || fail "Graphics link is $(readlink "$folder/Graphics")"
[ -d "$folder/Audio" ] && [ ! -L "$folder/Audio" ] || fail "the player's own Audio folder was replaced"
echo "start-up cases behave"
