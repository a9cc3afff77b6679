# Shared by the end-to-end tests: a private X server with a window manager, a private
# application folder, and helpers to find and drive the game's window.
# Each test sources this file, then calls start_x.
#
# The tests may share a busy machine of two cores: a step never waits a fixed time for the
# game, but looks again and again at the state it needs (a window, a file, the trace, the
# status the stand-in writes, a steady picture) until it holds, for at most a generous time
# after which it fails saying what it waited for.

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
# The longest any one wait lasts before it counts as a fault.
WAIT_SECONDS=${WAIT_SECONDS:-60}
# Every program a test starts writes its status here (the frames it has shown, whether its
# clock is held), unless the test names another file.
export QUORVANE_TEST_STATUS="$WORK/status"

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

# wait_until SECONDS WHAT COMMAND...: runs COMMAND until it succeeds; after SECONDS the test
# fails, saying that WHAT did not happen.
wait_until() {
  local seconds=$1 what=$2
  shift 2
  local end=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || fail "$what (waited $seconds s)"
    sleep 0.05
  done
}

wm_running() { wmctrl -m >/dev/null 2>&1; }

# Starts Xvfb on a free display (its screen XVFB_SCREEN, 1600x1200x24 unless set), and openbox
# so that windows can be closed and resized as a player does.
start_x() {
  # A server started again (after one was killed) writes its number afresh: never read the old.
  rm -f "$WORK/display"
  # -noreset: by default the server starts afresh each time its last client leaves, and drops a
  # client that connects meanwhile (openbox, starting while a wmctrl poll has just closed, could
  # not open the display about one time in a hundred on a loaded machine).
  Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1600x1200x24}" -noreset -nolisten tcp >"$WORK/xvfb.log" 2>&1 3>"$WORK/display" &
  PIDS+=($!)
  wait_until "$WAIT_SECONDS" "Xvfb did not start" test -s "$WORK/display"
  export DISPLAY=":$(head -n1 "$WORK/display")"
  if [ "${1:-}" != "--no-wm" ]; then
    openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
    PIDS+=($!)
    wait_until "$WAIT_SECONDS" "the window manager did not start" wm_running
  fi
}

# Prints the id of the first visible window called "Quorvane Lite" (of process PID if given).
visible_window() {
  xdotool search --all --onlyvisible ${1:+--pid "$1"} --name '^Quorvane Lite$' 2>/dev/null |
    head -n1 || true
}
# Prints the id of the window called "Quorvane Lite" once it is mapped (of process PID if given).
wait_window() {
  local id=
  local end=$((SECONDS + WAIT_SECONDS))
  while :; do
    id=$(visible_window "${1:-}")
    [ -n "$id" ] && break
    [ "$SECONDS" -lt "$end" ] || fail "the game's window did not appear${1:+ (process $1)}"
    sleep 0.05
  done
  echo "$id"
}
# Waits until no window called "Quorvane Lite" is mapped.
no_window() { [ -z "$(visible_window)" ]; }
wait_no_window() { wait_until "$WAIT_SECONDS" "the game's window did not go" no_window; }

# Waits for a child process to end by itself; its exit status is left in EXIT_STATUS.
wait_exit() {
  local pid=$1 seconds=${2:-$WAIT_SECONDS}
  local end=$((SECONDS + seconds))
  while kill -0 "$pid" 2>/dev/null; do
    if [ "$SECONDS" -ge "$end" ]; then
      kill "$pid"
      fail "process $pid did not end within $seconds s"
    fi
    sleep 0.05
  done
  EXIT_STATUS=0
  wait "$pid" || EXIT_STATUS=$?
}

# Whether FILE has at least N lines.
has_lines() { [ -f "$1" ] && [ "$(wc -l <"$1")" -ge "$2" ]; }
# Waits until FILE has at least N lines (the trace, for example, once the game has received
# that many input events); false if it has not after the longest wait, so that the caller can
# show what it holds.
wait_lines() {
  local end=$((SECONDS + WAIT_SECONDS))
  until has_lines "$1" "$2"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.05
  done
}

# The frames a program has shown so far, from its status file (STATUS, or the default one):
# 0 before the first. The trace counts frames the same way: an event traced at frame N has
# been handled, and its effect drawn, once frame N + 1 has been shown.
frames_shown() {
  local n
  n=$(awk '$1 == "frame" {print $2}' "${1:-$QUORVANE_TEST_STATUS}" 2>/dev/null || true)
  echo "${n:-0}"
}
frame_reached() { [ "$(frames_shown "$2")" -ge "$1" ]; }
# Waits until the program has shown at least N frames.
wait_frame() {
  local status=${2:-$QUORVANE_TEST_STATUS}
  wait_until "$WAIT_SECONDS" "the game did not reach frame $1" frame_reached "$1" "$status"
}
# Whether the program's clock is held (see QUORVANE_TEST_HOLD), or not.
clock_held() { grep -qx 'held 1' "${1:-$QUORVANE_TEST_STATUS}" 2>/dev/null; }
clock_running() { grep -qx 'held 0' "${1:-$QUORVANE_TEST_STATUS}" 2>/dev/null; }

# The hold on a program's clock: while the file HOLD exists, the time the game measures stands
# still (a state that the game ends after a while, such as the splash or the panel that hides
# by itself, stays while the test looks at it). hold_clock and release_clock return once the
# program has taken notice.
hold_clock() {
  local hold=$1 status=${2:-$QUORVANE_TEST_STATUS}
  touch "$hold"
  wait_until "$WAIT_SECONDS" "the game's clock was not held" clock_held "$status"
}
release_clock() {
  local hold=$1 status=${2:-$QUORVANE_TEST_STATUS}
  rm -f "$hold"
  wait_until "$WAIT_SECONDS" "the game's clock was not released" clock_running "$status"
}

# Whether two pictures are the same, pixel for pixel, in the part GEOMETRY ("WxH+X+Y", all of
# them when it is empty or missing).
same_pictures() {
  local a=$1 b=$2 region=${3:-}
  if [ -n "$region" ]; then
    convert "$a" -alpha off -crop "$region" +repage "$WORK/same-a.png"
    convert "$b" -alpha off -crop "$region" +repage "$WORK/same-b.png"
    a="$WORK/same-a.png"
    b="$WORK/same-b.png"
  fi
  [ "$(compare -metric AE "$a" "$b" null: 2>&1 || true)" = 0 ]
}

# steady STATUS REGION FIRST SECOND SHOOT...: takes picture FIRST (the command SHOOT... FIRST
# saves it), waits until the program has shown two frames more, takes picture SECOND; true when
# the two are the same in REGION (see same_pictures). A fade or a slide changes the picture
# from one frame to the next: a steady picture shows it has ended.
steady() {
  local status=$1 region=$2 first=$3 second=$4 frame
  shift 4
  "$@" "$first"
  frame=$(frames_shown "$status")
  wait_frame $((frame + 2)) "$status"
  "$@" "$second"
  same_pictures "$first" "$second" "$region"
}

# window_shot WIN FILE: a picture of the window. A capture of a window that has gone can wait
# for ever: the timeout keeps a fault from hanging the test.
window_shot() {
  timeout "$WAIT_SECONDS" import -window "$1" "$2" || fail "no picture of window $1"
}

# steady_window_shot WIN FILE [STATUS]: a picture of the window once it holds still from one
# frame to the next (the first frame drawn after a change of size, for example).
steady_window_shot() {
  local win=$1 file=$2 status=${3:-$QUORVANE_TEST_STATUS}
  local end=$((SECONDS + WAIT_SECONDS))
  until steady "$status" "" "$WORK/steady-first.png" "$file" window_shot "$win"; do
    [ "$SECONDS" -lt "$end" ] || fail "window $win did not hold still (waited $WAIT_SECONDS s)"
  done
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
