#!/usr/bin/env bash
# Sharp lines at 1920 x 1080, measured from screenshots against the enlarged phone picture, in
# both presents: the lines keep their thickness in window pixels (3 3/8 per phone pixel),
# a sloping line's steps shrink to a fraction of the enlargement's, and a texture the game asks
# to be drawn sharp at the phone's size is filtered smoothly when enlarged from it.
XVFB_SCREEN=2560x1600x24
source "$(dirname "$0")/lib.sh"
LINES=${LINES:-$(pwd)/tests/e2e/e2e_lines}
MEASURE=${MEASURE:-$(pwd)/tests/e2e/e2e_measure_lines}
OUT=${OUT:-$(pwd)/e2e-output}
mkdir -p "$OUT/sharpness"
start_x

# The picture in a 1920 x 1080 window: 1620 x 1080 at (150, 0).
measure() {
  local present=$1 sharp=$2 gl=0 shot="$OUT/sharpness/lines-$1-sharp$2.png"
  [ "$present" = gl ] && gl=1
  QUORVANE_TEST_GL_PRESENT=$gl QUORVANE_SHARP=$sharp "$LINES" &
  local app=$!
  PIDS+=($app)
  local win
  win=$(wait_window)
  wmctrl -i -r "$win" -e 0,-1,-1,1920,1080
  # A steady picture at the new size, its lines where the layout puts them: the same shot twice.
  local deadline=$((SECONDS + 60))
  while [ "$SECONDS" -lt "$deadline" ]; do
    import -window "$win" "$WORK/a.png"
    if [ "$(identify -format '%wx%h' "$WORK/a.png")" = 1920x1080 ] &&
       [ "$(convert "$WORK/a.png" -crop 1x1+800+136 -format '%[fx:int(255*maxima)]' info:)" -gt 200 ]; then
      import -window "$win" "$shot"
      cmp -s <(convert "$WORK/a.png" rgb:-) <(convert "$shot" rgb:-) && break
    fi
    sleep 0.05
  done
  wmctrl -i -c "$win"
  wait_exit "$app" 10
  "$MEASURE" "$shot" 150 0 1620 1080
}

for present in software gl; do
  declare -A enlarged=() sharp=()
  while read -r name value; do enlarged[$name]=$value; done < <(measure "$present" 0)
  while read -r name value; do sharp[$name]=$value; done < <(measure "$present" 1)
  for name in width1 half1 width2 half2 stairs ramp; do
    printf '%s %-7s enlarged %8s   sharp %8s\n' "$present" "$name" "${enlarged[$name]}" "${sharp[$name]}"
  done
  check() { awk "BEGIN { exit !($1) }" || fail "$present: $2"; }
  # The same thickness: 3.375 and 6.75 window pixels of light, within a tenth, both ways.
  for n in 1 2; do
    want=$(awk -v n=$n 'BEGIN { print 3.375 * n }')
    for kind in enlarged sharp; do
      declare -n figures=$kind
      check "${figures[width$n]} > 0.9 * $want && ${figures[width$n]} < 1.1 * $want" \
        "$kind: the $n-pixel line has ${figures[width$n]} window pixels of light, not about $want"
    done
  done
  check "${sharp[half1]} > 0.8 * ${enlarged[half1]} && ${sharp[half1]} < 1.25 * ${enlarged[half1]}" \
    "the 1-pixel line is ${sharp[half1]} window pixels wide sharp, ${enlarged[half1]} enlarged"
  # The steps of a sloping line: the enlargement's are a phone pixel tall, the sharp ones a
  # quarter of that.
  check "${sharp[stairs]} < 0.5 * ${enlarged[stairs]}" \
    "the sloping line strays ${sharp[stairs]} window pixels sharp, ${enlarged[stairs]} enlarged"
  check "${enlarged[ramp]} <= 2 && ${sharp[ramp]} >= 20" \
    "the checker's edge ramps over ${enlarged[ramp]} pixels enlarged, ${sharp[ramp]} sharp"
done
echo "sharp lines: the same thickness, finer steps; pictures smoothed (shots in $OUT/sharpness)"
