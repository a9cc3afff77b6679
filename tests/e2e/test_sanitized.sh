#!/usr/bin/env bash
# The real program under AddressSanitizer and UndefinedBehaviorSanitizer (the build-asan/
# build), with the unit tests' leak suppressions and no others: the three replays played by
# the replay program, which must write their expected summaries, and by the game itself on
# the same scripts; then a minute of the automatic player's onslaught. Every sanitizer report
# fails the test, and so does any other exit than 0.
source "$(dirname "$0")/lib.sh"
HERE=$(cd "$(dirname "$0")/replay" && pwd)
OUT=${OUT:-$(pwd)/e2e-output}
mkdir -p "$OUT/sanitized"
start_x --no-wm
export QUORVANE_SCALE=1

# run NAME COMMAND...: one sanitized run, its output kept as $OUT/sanitized/NAME.log.
run() {
  local name=$1 status=0
  shift
  local started=$SECONDS
  "$@" >"$WORK/$name.log" 2>&1 || status=$?
  cp "$WORK/$name.log" "$OUT/sanitized/$name.log"
  if grep -nE "runtime error|ERROR: (Address|Leak)Sanitizer|SUMMARY: .*Sanitizer" "$WORK/$name.log"; then
    fail "$name: a sanitizer report (the whole output: $OUT/sanitized/$name.log)"
  fi
  [ "$status" -eq 0 ] || fail "$name: status $status: $(tail -n 5 "$WORK/$name.log")"
  echo "$name: clean, $((SECONDS - started)) s"
}

fresh_folder() {
  rm -f "$QUORVANE_APP_DIR"*.xml "$QUORVANE_APP_DIR"*.txt
  local saved
  for saved in ProgressState.xml VRData.txt TutorialStats.xml; do
    if [ -f "$HERE/$1.$saved" ]; then cp "$HERE/$1.$saved" "$QUORVANE_APP_DIR$saved"; fi
  done
}

for script in "$HERE"/*.script; do
  name=$(basename "$script" .script)
  mkdir -p "$WORK/$name"
  fresh_folder "$name"
  (cd "$WORK/$name" && QUORVANE_TEST_SCRIPT="$script" QUORVANE_REPLAY_SUMMARY="$WORK/$name/summary.txt" \
    run "replay-$name" timeout 1200 "$REPLAY")
  diff -u "$HERE/$name.expected" "$WORK/$name/summary.txt" ||
    fail "$name: the sanitized replay's summary differs from $name.expected"
  fresh_folder "$name"
  (cd "$WORK/$name" && QUORVANE_TEST_SCRIPT="$script" run "game-$name" timeout 1200 "$GAME")
done

folder="$WORK/onslaught/"
mkdir -p "$folder"
for data in Config Audio Graphics; do ln -s "$DATA/$data" "$folder$data"; done
QUORVANE_APP_DIR=$folder run autoplayer-onslaught timeout 1200 "$AUTOPLAYER" onslaught --minutes 1
