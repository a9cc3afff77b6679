#!/usr/bin/env bash
# What the window's picture costs, side by side: each configuration runs the real game at the
# same time as the others, each on an X server of its own (so that the server's processor time
# is its own too), in a window of the given size, paced at 60 Hz, in the main menu and in a
# busy picture of play. Prints per configuration the median over 5-second stretches of the
# frames shown a second, the processor cores used by the game and by its X server, and the
# same as milliseconds of processor time a frame (the fairer figure where a busy machine keeps
# a configuration below 60 frames a second).
#
#   cd build && ../tests/e2e/present_cost.sh [SIZE [STRETCHES [CONFIG...]]]
#
# SIZE is WxH (default 1920x1080), STRETCHES the 5-second stretches measured (default 6), and
# each CONFIG a name=settings pair, the settings comma-separated; by default the enlarged and
# the sharp picture, and the enlarged picture through the plain XPutImage:
#   enlarged=QUORVANE_SHARP=0 sharp=QUORVANE_SHARP=1 plain=QUORVANE_SHARP=0,QUORVANE_TEST_NO_SHM=1
# Not measured: the window manager and compositor (none here), and a display's own refresh.
set -euo pipefail
COST=${COST:-$(pwd)/tests/e2e/e2e_cost}
DATA=${DATA:-$(cd "$(dirname "$0")/../../data" && pwd)}
SIZE=${1:-1920x1080}
STRETCHES=${2:-6}
shift $(( $# > 2 ? 2 : $# ))
CONFIGS=("$@")
[ ${#CONFIGS[@]} -gt 0 ] || CONFIGS=(enlarged=QUORVANE_SHARP=0 sharp=QUORVANE_SHARP=1
                                     plain=QUORVANE_SHARP=0,QUORVANE_TEST_NO_SHM=1)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-cost.XXXXXX")
PIDS=()
cleanup() {
  local pid
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

run() {
  local name=$1 settings=$2 scene=$3 dir="$WORK/$1-$3" i
  mkdir -p "$dir/app"
  for folder in Config Audio Graphics; do ln -s "$DATA/$folder" "$dir/app/$folder"; done
  Xvfb -displayfd 3 -screen 0 2560x1600x24 -noreset -nolisten tcp >"$dir/xvfb.log" 2>&1 3>"$dir/display" &
  local xvfb=$!
  PIDS+=($xvfb)
  for i in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.05; done
  local display=":$(head -n1 "$dir/display")"
  # shellcheck disable=SC2046
  env DISPLAY="$display" QUORVANE_APP_DIR="$dir/app/" SDL_AUDIODRIVER=dummy $(tr ',' ' ' <<<"$settings") \
    "$COST" "$scene" >"$dir/report" 2>"$dir/err" &
  local game=$!
  PIDS+=($game)
  local win=
  for i in $(seq 200); do
    win=$(DISPLAY=$display xdotool search --onlyvisible --name '^Quorvane Lite$' 2>/dev/null | head -n1 || true)
    [ -n "$win" ] && break
    sleep 0.05
  done
  DISPLAY=$display xdotool windowsize "$win" "${SIZE%x*}" "${SIZE#*x}"
  # The splash, then two stretches to settle; then each stretch with the server's time beside it.
  local lines=0 x0 x1
  until [ "$(wc -l <"$dir/report")" -ge 2 ]; do sleep 0.1; done
  lines=$(wc -l <"$dir/report")
  x0=$(ticks "$xvfb")
  for i in $(seq "$STRETCHES"); do
    until [ "$(wc -l <"$dir/report")" -gt "$lines" ]; do sleep 0.05; done
    lines=$((lines + 1))
    x1=$(ticks "$xvfb")
    read -r _ frames _ seconds _ cpu <<<"$(sed -n "${lines}p" "$dir/report")"
    awk -v f="$frames" -v s="$seconds" -v c="$cpu" -v x=$((x1 - x0)) -v hz="$hz" \
      'BEGIN { printf "%.1f %.3f %.3f\n", f / s, c / s, x / hz / s }' >>"$dir/figures"
    x0=$x1
  done
  kill "$game" "$xvfb" 2>/dev/null || true
}

median() { sort -n | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

echo "window $SIZE, medians of $STRETCHES stretches of 5 s; cores are processor seconds a second"
printf '%-10s %-6s %6s %7s %7s %7s %9s %9s\n' config scene fps game xserver both game-ms xserver-ms
for scene in menus play; do
  for config in "${CONFIGS[@]}"; do run "${config%%=*}" "${config#*=}" "$scene" & done
  wait
  for config in "${CONFIGS[@]}"; do
    f="$WORK/${config%%=*}-$scene/figures"
    fps=$(cut -d' ' -f1 "$f" | median)
    game=$(cut -d' ' -f2 "$f" | median)
    server=$(cut -d' ' -f3 "$f" | median)
    both=$(awk '{print $2 + $3}' "$f" | median)
    game_ms=$(awk '{printf "%.2f\n", 1000 * $2 / $1}' "$f" | median)
    server_ms=$(awk '{printf "%.2f\n", 1000 * $3 / $1}' "$f" | median)
    printf '%-10s %-6s %6s %7s %7s %7s %9s %9s\n' "${config%%=*}" "$scene" "$fps" "$game" "$server" "$both" \
      "$game_ms" "$server_ms"
  done
done
