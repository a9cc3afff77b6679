#!/usr/bin/env bash
# The game keeps the display's pace under Xvfb, whose buffer swap never waits: 60 frames a
# second (within 2) over ten seconds, using well under one core.
source "$(dirname "$0")/lib.sh"
start_x

stats="$WORK/stats.txt"
QUORVANE_TEST_STATS="$stats" "$GAME" >"$WORK/out.log" 2>&1 &
game=$!
PIDS+=($game)
win=$(wait_window)
sleep 10.5
wmctrl -i -c "$win"
wait_exit "$game" 10
status=$EXIT_STATUS
[ "$status" = 0 ] || fail "exit status $status"

cat "$stats"
frames=$(awk '/^frames/ {print $2}' "$stats")
seconds=$(awk '/^seconds/ {print $2}' "$stats")
cpu=$(awk '/^cpu_seconds/ {print $2}' "$stats")
awk -v f="$frames" -v s="$seconds" -v c="$cpu" 'BEGIN {
  if (s < 10) { print "ran only " s " s"; exit 1 }
  fps = f / s; load = c / s
  printf "%.2f frames a second, %.0f%% of a core\n", fps, load * 100
  if (fps < 58 || fps > 62) exit 1
  if (load > 0.6) exit 1
}' || fail "pace or load out of bounds"
