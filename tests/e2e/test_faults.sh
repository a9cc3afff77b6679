#!/usr/bin/env bash
# Faults around the running game that must stay harmless:
# - the clock jumping 60 s ahead between two frames, which is what a process stopped for 60 s
#   (SIGSTOP) and continued (SIGCONT) sees: no burst of spawns and no jump, the stalled frame
#   counts as no time. The stand-in's fixed clock makes the jump in a frame instead of a
#   minute's wait; a real SIGSTOP and SIGCONT during the same run must change nothing.
# - the clock stepped an hour back during the splash: the menus come at the usual frame;
# - SIGTERM and SIGINT during play: a clean exit (status 0) with every saved file whole;
# - the X server killed during play: the game ends, every saved file whole;
# - two instances on one application folder, each starting a campaign: every saved file
#   whole, no temporary left.
source "$(dirname "$0")/lib.sh"
start_x --no-wm
xserver=${PIDS[-1]}
export QUORVANE_SCALE=1

# The saved files whole: the settings five numbers, the two XML files well formed.
files_whole() {
  local dir=$1 what=$2
  if [ -e "${dir}VRData.txt" ]; then
    grep -qE '^-?[0-9]+ -?[0-9]+ -?[0-9]+ -?[0-9]+ -?[0-9]+$' "${dir}VRData.txt" ||
      fail "$what: VRData.txt is not whole: $(cat "${dir}VRData.txt")"
  fi
  local xml
  for xml in TutorialStats.xml ProgressState.xml; do
    [ -e "$dir$xml" ] || continue
    python3 -c 'import sys, xml.etree.ElementTree as e; e.parse(sys.argv[1])' "$dir$xml" ||
      fail "$what: $xml is not whole: $(cat "$dir$xml")"
  done
  ! ls "$dir" | grep -qE '\.[A-Za-z0-9]{6}$' || fail "$what: a temporary file was left: $(ls "$dir")"
}

# A new campaign through its first tips (each one rewrites TutorialStats.xml), or onslaught.
start_campaign='310 press 384 224
311 release 384 224
320 press 240 118
321 release 240 118'
start_onslaught='310 press 384 224
311 release 384 224
320 press 240 198
321 release 240 198
480 press 460 20
481 release 460 20'

# play NAME SCRIPT: the game on the script from the shared application folder, in $WORK/NAME.
# Each from no saved files: a tip seen in one run would not open in the next.
play() {
  local name=$1
  rm -f "$QUORVANE_APP_DIR"*.xml "$QUORVANE_APP_DIR"*.txt
  mkdir -p "$WORK/$name"
  printf '%s\n' "$2" >"$WORK/$name/script"
  (cd "$WORK/$name" && QUORVANE_TEST_SCRIPT="$WORK/$name/script" timeout 300 "$GAME" \
    >"$WORK/$name/log" 2>&1) || fail "$name: status $?: $(tail -n 5 "$WORK/$name/log")"
}

# The clock 60 s ahead after frame 1200: frame 1401 of that run is frame 1400 of the run
# without the jump, pixel for pixel; the process is also stopped and continued while it plays.
play steady "$start_onslaught
800 shot before.png
1400 shot frame.png
1402 quit"
mkdir -p "$WORK/jump"
rm -f "$QUORVANE_APP_DIR"*.xml "$QUORVANE_APP_DIR"*.txt
printf '%s\n' "$start_onslaught
1200 clock 60
1401 shot frame.png
1403 quit" >"$WORK/jump/script"
(cd "$WORK/jump" && QUORVANE_TEST_SCRIPT="$WORK/jump/script" QUORVANE_TEST_TRACE="$WORK/jump/trace" \
  timeout 300 "$GAME" >"$WORK/jump/log" 2>&1) &
game=$!
PIDS+=("$game")
for i in $(seq 600); do
  [ -s "$WORK/jump/trace" ] && break
  sleep 0.1
done
[ -s "$WORK/jump/trace" ] || fail "the jumped run shows no input"
kill -STOP "$game"
sleep 1
kill -CONT "$game"
status=0
wait "$game" || status=$?
[ "$status" -eq 0 ] || fail "stopped and continued: status $status: $(tail -n 5 "$WORK/jump/log")"
# The same picture but for a few pixels of rounding in the glows; a single frame more of play
# already moves far more than that (checked on the steady run itself).
differing() { compare -metric AE -fuzz 5% "$1" "$2" null: 2>&1 || true; }
moved=$(differing "$WORK/steady/frame.png" "$WORK/steady/before.png")
[ "${moved%%.*}" -gt 200 ] || fail "the check cannot see play move ($moved pixels in 600 frames)"
changed=$(differing "$WORK/steady/frame.png" "$WORK/jump/frame.png")
[ "${changed%%.*}" -le 20 ] ||
  fail "a 60 s jump of the clock changed play (a burst or a jump): $changed pixels differ"
echo "a 60 s stop of the clock costs one frame of play, and SIGSTOP/SIGCONT nothing"

# An hour back during the splash: the menus at frame 400 all the same.
play splash "400 shot menus.png
401 quit"
play back "10 clock -3600
400 shot menus.png
401 quit"
# The menus, one frame of their backdrop behind (the step is a frame of no time); a held
# splash would differ everywhere.
changed=$(differing "$WORK/splash/menus.png" "$WORK/back/menus.png")
[ "${changed%%.*}" -le 300 ] || fail "the clock stepped back held the splash ($changed pixels differ)"
echo "the clock stepped back an hour during the splash: the menus at the usual frame"

# A signal or the X server's end in the middle of a campaign's tips, at varied moments.
for fault in TERM INT X; do
  for delay in 0.5 1.5 3; do
    rm -f "$QUORVANE_APP_DIR"*.xml "$QUORVANE_APP_DIR"*.txt
    printf '1 1 1 1 77' >"${QUORVANE_APP_DIR}VRData.txt"
    mkdir -p "$WORK/fault"
    rm -f "$WORK/fault/trace"
    printf '%s\n' "$start_campaign" "100000 quit" >"$WORK/fault/script"
    (cd "$WORK/fault" && QUORVANE_TEST_SCRIPT="$WORK/fault/script" QUORVANE_TEST_TRACE="$WORK/fault/trace" \
      exec "$GAME" >"$WORK/fault/log" 2>&1) &
    game=$!
    PIDS+=("$game")
    for i in $(seq 600); do
      [ -s "$WORK/fault/trace" ] && break
      kill -0 "$game" 2>/dev/null || break
      sleep 0.1
    done
    [ -s "$WORK/fault/trace" ] || fail "$fault: the game shows no input: $(tail -n 3 "$WORK/fault/log")"
    sleep "$delay"
    if [ "$fault" = X ]; then
      kill "$xserver"
    else
      kill -"$fault" "$game"
    fi
    wait_exit "$game" 20
    if [ "$fault" = X ]; then
      [ "$EXIT_STATUS" -ne 0 ] || fail "the X server killed: status 0"
      wait "$xserver" 2>/dev/null || true
      start_x --no-wm
      xserver=${PIDS[-1]}
    else
      [ "$EXIT_STATUS" -eq 0 ] || fail "SIG$fault: status $EXIT_STATUS: $(tail -n 3 "$WORK/fault/log")"
    fi
    files_whole "$QUORVANE_APP_DIR" "$fault after $delay s"
  done
  echo "$fault during play: the game ends and every saved file is whole"
done

# Two instances on one folder, each starting a new campaign (which writes the progress file).
rm -f "$QUORVANE_APP_DIR"*.xml "$QUORVANE_APP_DIR"*.txt
for i in 1 2; do
  mkdir -p "$WORK/twin$i"
  printf '%s\n' "$start_campaign" "2000 quit" >"$WORK/twin$i/script"
  (cd "$WORK/twin$i" && QUORVANE_TEST_SCRIPT="$WORK/twin$i/script" timeout 300 "$GAME" \
    >"$WORK/twin$i/log" 2>&1) &
  PIDS+=($!)
  twins+=($!)
done
for pid in "${twins[@]}"; do
  status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "two instances: status $status"
done
files_whole "$QUORVANE_APP_DIR" "two instances"
[ -s "${QUORVANE_APP_DIR}ProgressState.xml" ] || fail "two instances: no progress file"
echo "two instances on one folder: every saved file whole"
