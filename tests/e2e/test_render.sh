#!/usr/bin/env bash
# Real pixels through Mesa: additive lines, a padded sprite at 1:1 and a font's glyph quads.
source "$(dirname "$0")/lib.sh"
RENDER=${RENDER:-$(pwd)/tests/e2e/e2e_render}
OUT=${OUT:-$(pwd)/e2e-output}
mkdir -p "$OUT"
start_x --no-wm
# The test's own pictures go into an application folder of its own.
rm "$QUORVANE_APP_DIR/Graphics"
mkdir "$QUORVANE_APP_DIR/Graphics"
printf '2 shot %s\n3 quit\n' "$OUT/render.png" >"$WORK/script"
QUORVANE_TEST_SCRIPT="$WORK/script" timeout 60 "$RENDER" || fail "pixel checks failed"
