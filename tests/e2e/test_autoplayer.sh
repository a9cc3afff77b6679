#!/usr/bin/env bash
# The automatic player (the expert), faster than real time on the test mode's fixed clock. The
# suite's run is a shortened one: the campaign's first wave with its tutorials, the saved
# campaign continued after a restart for its second (the upgrade screen first), the last wave
# from the state the full run reaches it in, to "Victory!", and three minutes of onslaught.
# The last wave, the busiest fight of the campaign, is played in real time and recorded by
# SDL's disk audio driver: the mix of its effects and the music must not clip. With the
# argument "full" it plays the whole campaign and ten minutes of onslaught instead (some 10
# minutes); with "soak [MINUTES]" it is the soak of ./scripts/soak. (The other profiles and
# their targets: test_profiles.sh and ./scripts/playtest.)
#   cd build && ../tests/e2e/test_autoplayer.sh full
source "$(dirname "$0")/lib.sh"
AUTOPLAYER=${AUTOPLAYER:-$(pwd)/tests/e2e/e2e_autoplayer}
LISTEN=${LISTEN:-$(pwd)/tests/e2e/e2e_listen}
OUT=${OUT:-$(pwd)/e2e-output}
mkdir -p "$OUT"
start_x --no-wm
# The smallest window costs the least to show; the game draws the same picture at every scale.
export QUORVANE_SCALE=1

# A fresh application folder holding the game's data, as a player's does.
new_folder() {
  local dir="$WORK/$1/"
  mkdir -p "$dir"
  for folder in Config Audio Graphics; do ln -sfn "$DATA/$folder" "$dir$folder"; done
  echo "$dir"
}

# play NAME FOLDER ARGS...: one run of the player, its report kept as autoplayer-NAME.txt.
play() {
  local name=$1 folder=$2 status=0
  shift 2
  echo "== $name: $*"
  QUORVANE_APP_DIR=$folder timeout 7200 "$AUTOPLAYER" "$@" >"$WORK/$name.txt" 2>"$WORK/$name.err" \
    || status=$?
  cat "$WORK/$name.txt"
  cp "$WORK/$name.txt" "$OUT/autoplayer-$name.txt"
  [ "$status" -eq 0 ] || fail "$name: status $status: $(tail -n 5 "$WORK/$name.err")"
  ! grep -q "Unable to load" "$WORK/$name.txt" "$WORK/$name.err" || fail "$name: a file did not load"
}

# The wave field of the saved progress.
saved_wave() {
  sed -n 's/.* wave="\([0-9]*\)".*/\1/p' "$1ProgressState.xml"
}

# The soak (./scripts/soak): onslaught for MINUTES of game time with the census's checks.
if [ "${1:-}" = soak ]; then
  play soak "$(new_folder soak)" soak --minutes "${2:-60}"
  exit 0
fi

if [ "${1:-}" = full ]; then
  play campaign "$(new_folder full-campaign)" campaign
  grep -q '^Victory!$' "$WORK/campaign.txt" || fail "the campaign was not won"
  [ "$(grep -cE '^wave +[0-9]+ ' "$WORK/campaign.txt")" -eq 14 ] || fail "not every wave was reported"
  play onslaught "$(new_folder full-onslaught)" onslaught --minutes 10
  exit 0
fi

# A new campaign, stopped once its first wave is won: the progress then names the second.
campaign=$(new_folder campaign)
play first-wave "$campaign" campaign --waves 1
[ "$(grep -cE '^wave +[0-9]+ ' "$WORK/first-wave.txt")" -eq 1 ] || fail "the wave was not reported"
[ "$(saved_wave "$campaign")" = 2 ] || fail "the progress does not name wave 2"
grep -q 'tut_upgrades' "${campaign}TutorialStats.xml" || fail "the tutorial statistics miss a prompt"

# The program started again: the saved campaign goes on from its second wave, after the
# upgrade screen, where the player buys what it can.
play continued "$campaign" continue --waves 2
grep -q '^continued at wave 2$' "$WORK/continued.txt" || fail "the saved campaign did not continue"
grep -qE ' [1-9][0-9]* purchases;' "$WORK/continued.txt" || fail "nothing was bought"
[ "$(saved_wave "$campaign")" = 3 ] || fail "the progress does not name wave 3"

# The last wave, from the progress the full campaign saves before it, to the victory, in real
# time and heard through the disk driver.
last=$(new_folder last-wave)
cat >"${last}ProgressState.xml" <<'SAVE'
<?xml version="1.0" ?>
<Quorvane key="1" difficulty="2" wave="14" bunker="0.666906" resources="254.282" rockets="1" emps="2" nukes="0" upgrades="shield recycling shield radar_distance mining weapon_upgrade " />
SAVE
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/last-wave.raw"
play last-wave "$last" continue --paced-from 0
export SDL_AUDIODRIVER=dummy
unset SDL_DISKAUDIOFILE
grep -q '^continued at wave 14$' "$WORK/last-wave.txt" || fail "the last wave did not continue"
grep -q '^Victory!$' "$WORK/last-wave.txt" || fail "the campaign was not won"
# What was heard from the first frame of play on.
from=$(sed -n 's/^paced in real time from .*, \([0-9.]*\) s after the start$/\1/p' "$WORK/last-wave.txt")
[ -n "$from" ] || fail "the last wave was not paced"
"$LISTEN" "$WORK/last-wave.raw" --skip "$from" >"$OUT/autoplayer-last-wave-sound.txt"
rm -f "$WORK/last-wave.raw"
cat "$OUT/autoplayer-last-wave-sound.txt"
seconds=$(sed -n 's/^seconds //p' "$OUT/autoplayer-last-wave-sound.txt")
awk -v s="$seconds" 'BEGIN { exit !(s > 60) }' || fail "only $seconds s of the last wave were recorded"
[ "$(sed -n 's/^clipped_samples //p' "$OUT/autoplayer-last-wave-sound.txt")" = 0 ] ||
  fail "the last wave's mix clips"

play onslaught "$(new_folder onslaught)" onslaught --minutes 3
[ "$(grep -cE '^ +[0-9]+ +[0-9.]+ +[0-9]+ +[0-9]+ +[0-9]+ +[0-9]+ +[0-9]+%$' "$WORK/onslaught.txt")" -eq 3 ] ||
  fail "not every minute of onslaught was reported"
