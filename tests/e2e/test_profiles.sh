#!/usr/bin/env bash
# The short form of the playtests (./scripts/playtest plays eight seeds of everything): the
# headless twin of the automatic player (autoplayer_lab, which plays the real program's games
# frame for frame) plays the campaign and onslaught as each of its three profiles, two seeds
# each, and the shipped content must meet the targets it is tuned to:
#   beginner: wins waves 1 to 3 with the bunker above 50 %, and falls after wave 5;
#   regular:  wins waves 1 to 9, and falls in waves 10 to 14 in at least one of the two seeds;
#             in onslaught it falls between minutes 6 and 15;
#   expert:   wins the whole campaign, but not every wave at 100 %; in onslaught it falls
#             between minutes 15 and 40, and the enemies on the field and the score a minute
#             rise: their means over minutes 11 to 15 and over its last five minutes are above
#             those of minutes 1 to 5, and the enemies' last five above minutes 11 to 15.
# The reports are kept in $OUT/profiles/.
set -euo pipefail
LAB=${LAB:-$(pwd)/tests/e2e/autoplayer_lab}
DATA=${DATA:-$(cd "$(dirname "$0")/../../data" && pwd)}
OUT=${OUT:-$(pwd)/e2e-output}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-profiles.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT/profiles"
export LAB DATA WORK

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

run() {
  local mode=$1 profile=$2 seed=$3 dir="$WORK/app-$1-$2-$3/" args
  mkdir -p "$dir"
  for folder in Config Audio Graphics; do ln -s "$DATA/$folder" "$dir$folder"; done
  if [ "$mode" = campaign ]; then args=(campaign); else args=(onslaught --minutes 60); fi
  QUORVANE_APP_DIR=$dir timeout 600 "$LAB" "${args[@]}" --profile "$profile" --seed "$seed" \
    --until-fall 1 >"$WORK/$mode-$profile-$seed.txt" 2>/dev/null || echo "status $?" >>"$WORK/$mode-$profile-$seed.txt"
}
export -f run
for seed in 1 2; do
  for profile in beginner regular expert; do echo "campaign $profile $seed"; done
  echo "onslaught regular $seed"
  echo "onslaught expert $seed"
done | xargs -P 2 -n 3 bash -c 'run "$0" "$1" "$2"'
cp "$WORK"/*.txt "$OUT/profiles/"

# integrity WAVE REPORT: the bunker's integrity at the end of the wave (empty if not won).
integrity() { sed -n "s/^wave \{1,2\}$1 .* integrity \{1,3\}\([0-9]*\)% .*/\1/p" "$2"; }
fell_in() { sed -n 's/^the bunker fell in wave \([0-9]*\).*/\1/p' "$1"; }
fell_after() { sed -n 's/^the bunker fell after \([0-9]*\):\([0-9]*\).*/\1 \2/p' "$1" | awk '{print $1 + $2 / 60}'; }

regular_falls=0
for seed in 1 2; do
  report="$WORK/campaign-beginner-$seed.txt"
  for wave in 1 2 3; do
    i=$(integrity "$wave" "$report")
    [ -n "$i" ] && [ "$i" -gt 50 ] || fail "beginner, seed $seed: wave $wave ${i:+at $i %}$(fell_in "$report")"
  done
  wave=$(fell_in "$report")
  [ -n "$wave" ] && [ "$wave" -gt 5 ] || fail "beginner, seed $seed: ${wave:+fell in wave $wave}${wave:-won}"

  report="$WORK/campaign-regular-$seed.txt"
  for wave in 1 2 3 4 5 6 7 8 9; do
    [ -n "$(integrity "$wave" "$report")" ] || fail "regular, seed $seed: lost wave $wave"
  done
  wave=$(fell_in "$report")
  if [ -n "$wave" ]; then
    [ "$wave" -ge 10 ] || fail "regular, seed $seed: fell in wave $wave"
    regular_falls=$((regular_falls + 1))
  fi

  report="$WORK/campaign-expert-$seed.txt"
  grep -q '^Victory!$' "$report" || fail "expert, seed $seed: $(grep -E 'fell|FAIL' "$report")"
  [ "$(grep -cE '^wave .* integrity 100% ' "$report")" -lt 14 ] || fail "expert, seed $seed: every wave at 100 %"

  minutes=$(fell_after "$WORK/onslaught-regular-$seed.txt")
  awk -v m="${minutes:-99}" 'BEGIN { exit !(m >= 6 && m <= 15) }' ||
    fail "regular, seed $seed: onslaught's bunker fell after ${minutes:-never} minutes"
  report="$WORK/onslaught-expert-$seed.txt"
  minutes=$(fell_after "$report")
  awk -v m="${minutes:-99}" 'BEGIN { exit !(m >= 15 && m <= 40) }' ||
    fail "expert, seed $seed: onslaught's bunker fell after ${minutes:-never} minutes"
  # Columns of a minute's line: minute, enemies (mean), most, kills, score, +score, integrity.
  for column in 2 6; do
    awk -v c="$column" '$1 ~ /^[0-9]+$/ && NF == 7 { v[$1] = $c; n = $1 }
      END {
        for (m = 1; m <= 5; ++m) early += v[m]
        for (m = 11; m <= 15; ++m) middle += v[m]
        for (m = n - 5; m < n; ++m) late += v[m]  # the last five whole minutes
        exit !(middle > early && late > early && (c != 2 || late > middle))
      }' "$report" || fail "expert, seed $seed: onslaught's column $column does not rise with time"
  done
done
[ "$regular_falls" -ge 1 ] || fail "the regular won the whole campaign in both seeds"
for report in "$WORK"/*.txt; do
  echo "$(basename "$report" .txt): $(grep -E 'Victory|fell|FAIL|status' "$report" | head -n 1)"
done
