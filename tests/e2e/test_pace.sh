#!/usr/bin/env bash
# The game keeps the display's pace under Xvfb, whose buffer swap never waits: 60 frames a
# second (within 2) over ten seconds, using well under one core.
#
# On a machine busy with other work the game can lose frames, never gain them: a window of ten
# seconds above 62 frames a second always fails. Frames below 58 a second are the machine's
# when the game or its X server waited that long for a processor that other work held (the
# kernel's scheduler statistics count it): each such second excuses 60 frames. Other work
# also slows the game without holding its processor (a shared core's cache, for one): a window
# that falls short is measured again, up to six times.
source "$(dirname "$0")/lib.sh"
start_x
xserver=${PIDS[0]}

"$GAME" >"$WORK/out.log" 2>&1 &
game=$!
PIDS+=($game)
win=$(wait_window)
# Past the start-up, whose loading steps take longer than a frame.
wait_frame 120

# Frames shown, the game's processor time and the time the game's and the X server's threads
# waited for a processor: "FRAMES CPU_SECONDS WAIT_SECONDS MONOTONIC_SECONDS".
sample() {
  local frames ticks waited
  frames=$(frames_shown)
  ticks=$(sed 's/.*) //' "/proc/$game/stat" | awk '{print $12 + $13}')
  waited=$(cat /proc/"$game"/task/*/schedstat /proc/"$xserver"/task/*/schedstat 2>/dev/null |
    awk '{s += $2} END {printf "%.3f", s / 1e9}')
  echo "$frames $(awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" 'BEGIN {printf "%.3f", t / hz}') $waited $(awk '{print $1}' /proc/uptime)"
}

verdict=
for window in 1 2 3 4 5 6; do
  start=$(sample)
  sleep 10
  end=$(sample)
  verdict=$(awk -v a="$start" -v b="$end" 'BEGIN {
    split(a, x); split(b, y)
    f = y[1] - x[1]; c = y[2] - x[2]; w = y[3] - x[3]; s = y[4] - x[4]
    fps = f / s; load = c / s
    printf "%d frames in %.2f s: %.2f frames a second, %.0f%% of a core, %.2f s waiting for a processor: ", f, s, fps, load * 100, w
    if (fps > 62) { print "too fast"; exit }
    if (f + 60 * w < 58 * s) { print "too slow"; exit }
    if (load > 0.6) { print "too costly"; exit }
    print "kept the pace"
  }')
  echo "window $window: $verdict"
  case "$verdict" in
    *"too fast") fail "the game ran faster than the display" ;;
    *"kept the pace") break ;;
  esac
done
case "$verdict" in *"kept the pace") ;; *) fail "pace or load out of bounds in six windows" ;; esac

wmctrl -i -c "$win"
wait_exit "$game"
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"
