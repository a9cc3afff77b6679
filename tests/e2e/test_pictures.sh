#!/usr/bin/env bash
# Picture checks on saved frames of both screen widths (e2e_pictures sets the scenes up,
# e2e_picture_check measures them): every tutorial prompt and enemy description fits its
# screen; the HUD's digits and icons never touch; the open accessory panel hides what is
# behind it; each enemy class far out stands apart from the ground, the rings and the sky;
# radar blips have a solid core; upgrade descriptions stay clear of the buy button; the about
# screen's title clears the back button; the fonts' digits and punctuation are told apart.
# The figures are kept in e2e-output/pictures/figures-WIDTH.txt, the frames beside them.
source "$(dirname "$0")/lib.sh"
PICTURES=${PICTURES:-$(pwd)/tests/e2e/e2e_pictures}
PICTURE_CHECK=${PICTURE_CHECK:-$(pwd)/tests/e2e/e2e_picture_check}
OUT=${OUT:-$(pwd)/e2e-output}
mkdir -p "$OUT/pictures"
start_x --no-wm

run_width() {
  local W=$1 screen=$2 frames="$WORK/frames-$1"
  mkdir -p "$frames"
  "$PICTURES" --schedule | awk -v dir="$frames" '
    /^[0-9]+ quit$/ { print $1 " quit"; next }
    /^[0-9]+ / { print $1 " shot " dir "/" $2 ".png" }' >"$WORK/script-$W"
  grep -q quit "$WORK/script-$W" || fail "$W: no schedule"
  QUORVANE_SCREEN=$screen QUORVANE_TEST_SCRIPT="$WORK/script-$W" \
    QUORVANE_PICTURES_REPORT="$frames/report.txt" timeout 500 "$PICTURES" \
    >"$WORK/out-$W.txt" 2>&1 || fail "$W: status $?: $(tail -n 20 "$WORK/out-$W.txt")"
  rm -rf "$OUT/pictures/$W"
  cp -r "$frames" "$OUT/pictures/$W"
  "$PICTURE_CHECK" "$W" "$frames" | tee "$OUT/pictures/figures-$W.txt"
  [ "${PIPESTATUS[0]}" -eq 0 ] || fail "$W: the pictures fail their checks (figures above)"
}

run_width 480 normal
run_width 400 small
echo "saved $OUT/pictures/"
