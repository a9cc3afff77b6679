#!/usr/bin/env bash
# One recorded replay (tests/e2e/replay/NAME.script), played twice on the test mode from a
# fresh application folder: both runs must write the same summary and the same pictures, and
# the summary must be the committed NAME.expected. Neither run may print "Unable to load" nor
# name a picture that failed to load. A file NAME.SAVED (ProgressState.xml, VRData.txt or
# TutorialStats.xml) next to the script is the saved file the replay starts with.
#   test_replay.sh NAME                          the test
#   QUORVANE_REPLAY_UPDATE=1 test_replay.sh NAME  writes NAME.expected from the runs instead
# The summaries and the pictures are kept in $OUT/replay/NAME/.
source "$(dirname "$0")/lib.sh"
NAME=${1:?usage: test_replay.sh NAME}
HERE=$(cd "$(dirname "$0")/replay" && pwd)
SCRIPT="$HERE/$NAME.script"
EXPECTED="$HERE/$NAME.expected"
REPLAY=${REPLAY:-$(pwd)/tests/e2e/e2e_replay}
OUT=${OUT:-$(pwd)/e2e-output}
[ -f "$SCRIPT" ] || fail "no script $SCRIPT"
start_x --no-wm

play() {
  local run="$WORK/run$1"
  mkdir -p "$run"
  rm -f "$QUORVANE_APP_DIR"*.xml "$QUORVANE_APP_DIR"*.txt
  local saved
  for saved in ProgressState.xml VRData.txt TutorialStats.xml; do
    if [ -f "$HERE/$NAME.$saved" ]; then cp "$HERE/$NAME.$saved" "$QUORVANE_APP_DIR$saved"; fi
  done
  # The pictures the script saves land in the run's own folder.
  (cd "$run" && QUORVANE_TEST_SCRIPT="$SCRIPT" QUORVANE_REPLAY_SUMMARY="$run/summary.txt" \
    QUORVANE_TEST_STATS="$run/stats.txt" timeout 600 "$REPLAY" >"$run/log.txt" 2>&1) ||
    fail "run $1: status $?: $(tail -n 20 "$run/log.txt")"
  [ -s "$run/summary.txt" ] || fail "run $1 wrote no summary"
  if grep -n "Unable to load" "$run/log.txt"; then fail "run $1 could not load a file"; fi
  grep -qx "Pictures that failed to load: none" "$run/summary.txt" ||
    fail "run $1: $(grep '^Pictures that failed' "$run/summary.txt")"
}

play 1
play 2
cmp -s "$WORK/run1/summary.txt" "$WORK/run2/summary.txt" ||
  fail "the two runs' summaries differ: $(diff "$WORK/run1/summary.txt" "$WORK/run2/summary.txt")"
pictures=$(cd "$WORK/run1" && ls -- *.png 2>/dev/null || true)
[ "$pictures" = "$(cd "$WORK/run2" && ls -- *.png 2>/dev/null || true)" ] ||
  fail "the two runs saved different pictures"
for png in $pictures; do
  cmp -s "$WORK/run1/$png" "$WORK/run2/$png" || fail "the two runs drew $png differently"
done

mkdir -p "$OUT/replay"
rm -rf "$OUT/replay/$NAME"
cp -r "$WORK/run1" "$OUT/replay/$NAME"
echo "$NAME: $(head -n1 "$WORK/run1/stats.txt" 2>/dev/null)"
if [ -n "${QUORVANE_REPLAY_UPDATE:-}" ]; then
  cp "$WORK/run1/summary.txt" "$EXPECTED"
  echo "wrote $EXPECTED"
  exit 0
fi
[ -f "$EXPECTED" ] || fail "no expected summary $EXPECTED (QUORVANE_REPLAY_UPDATE=1 writes it)"
diff -u "$EXPECTED" "$WORK/run1/summary.txt" ||
  fail "$NAME: the summary differs from $EXPECTED (above; the run's files: $OUT/replay/$NAME/)"
echo "$NAME: as expected"
