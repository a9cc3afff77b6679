# Shared by the end-to-end tests: a private X server with a window manager, a private
# application folder, and helpers to find and drive the game's window.
# Each test sources this file, then calls start_x.

set -euo pipefail

GAME=${GAME:-$(pwd)/quorvane}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-e2e.XXXXXX")
export QUORVANE_APP_DIR="$WORK/app/"
export SDL_AUDIODRIVER=dummy
DATA=${DATA:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../../data" && pwd)}
mkdir -p "$QUORVANE_APP_DIR"
# The game's data, as a player's application folder holds it.
for folder in Config Audio Graphics; do ln -s "$DATA/$folder" "$QUORVANE_APP_DIR$folder"; done
PIDS=()

cleanup() {
  local pid
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Starts Xvfb on a free display (its screen XVFB_SCREEN, 1600x1200x24 unless set), and openbox
# so that windows can be closed and resized as a player does.
start_x() {
  Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1600x1200x24}" -nolisten tcp >"$WORK/xvfb.log" 2>&1 3>"$WORK/display" &
  PIDS+=($!)
  local i
  for i in $(seq 100); do
    [ -s "$WORK/display" ] && break
    sleep 0.05
  done
  [ -s "$WORK/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$WORK/display")"
  if [ "${1:-}" != "--no-wm" ]; then
    openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
    PIDS+=($!)
    for i in $(seq 100); do
      wmctrl -m >/dev/null 2>&1 && break
      sleep 0.05
    done
  fi
}

# Prints the id of the window called "Quorvane Lite" once it is mapped.
wait_window() {
  local id i
  for i in $(seq 200); do
    id=$(xdotool search --onlyvisible --name '^Quorvane Lite$' 2>/dev/null | head -n1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.05
  done
  fail "the game's window did not appear"
}

# Waits for a child process to end by itself; its exit status is left in EXIT_STATUS.
wait_exit() {
  local pid=$1 seconds=${2:-10} i
  for i in $(seq $((seconds * 20))); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    fail "process $pid did not end within $seconds s"
  fi
  EXIT_STATUS=0
  wait "$pid" || EXIT_STATUS=$?
}

# Waits until FILE has at least N lines.
wait_lines() {
  local file=$1 n=$2 i
  for i in $(seq 100); do
    [ -f "$file" ] && [ "$(wc -l <"$file")" -ge "$n" ] && return 0
    sleep 0.05
  done
  return 1
}

# The colour of one pixel of a picture, as "r,g,b".
pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# image_error PICTURE FILE X Y [SX SY SW SH]: the root mean square difference (0..1) between
# the saved picture PICTURE, at landscape pixel (X, Y), and the game's image FILE laid over
# black, compared over the part SX SY SW SH of the image (all of it by default). It is small
# where the image is drawn (the menus dim what lies behind them) and large where something
# else is.
image_error() {
  local picture=$1 file=$2 x=$3 y=$4
  local w h
  w=$(identify -format %w "$DATA/Graphics/$file")
  h=$(identify -format %h "$DATA/Graphics/$file")
  local sx=${5:-0} sy=${6:-0} sw=${7:-$w} sh=${8:-$h}
  convert "$DATA/Graphics/$file" -background black -alpha remove -alpha off \
    -crop "${sw}x${sh}+${sx}+${sy}" +repage "$WORK/expected.png"
  convert "$picture" -alpha off -crop "${sw}x${sh}+$((x + sx))+$((y + sy))" +repage \
    "$WORK/actual.png"
  compare -metric RMSE "$WORK/actual.png" "$WORK/expected.png" null: 2>&1 |
    sed -E 's/.*\((.*)\).*/\1/'
}
