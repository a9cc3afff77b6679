#!/usr/bin/env bash
# The music as a player hears it at its loop seams: each of the two mixes played looping as the
# game plays it (e2e_music: the audio object, SDL_mixer and its MP3 decoder) and recorded by
# SDL's disk audio driver as fast as the mixer makes it, for two and a half loops. After the
# first sound, no stretch may stay below -50 dBFS for more than 100 ms, at the seams or
# anywhere else; the decoder's own gap at each loop point (some 45 ms) falls in the music's
# own rest there. Nothing may clip. The busiest fight's mix is measured by the automatic
# player's test (test_autoplayer.sh). The recordings' measurements are kept in
# $OUT/sound-*.txt.
source "$(dirname "$0")/lib.sh"
MUSIC=${MUSIC:-$(pwd)/tests/e2e/e2e_music}
LISTEN=${LISTEN:-$(pwd)/tests/e2e/e2e_listen}
OUT=${OUT:-$(pwd)/e2e-output}
mkdir -p "$OUT"
# The track's length: the seams are looked for a loop apart.
PERIOD=93.6

value() { sed -n "s/^$1 //p" "$2"; }

for track in vuve_qvmix vuve_qvmix_pixi; do
  raw="$WORK/$track.raw"
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" SDL_DISKAUDIODELAY=0 timeout 120 "$MUSIC" "$track" 240 \
    >"$WORK/$track.log" 2>&1 || fail "$track: $(tail -n 5 "$WORK/$track.log")"
  "$LISTEN" "$raw" --period "$PERIOD" --floor -50 --hole 100 >"$OUT/sound-$track.txt"
  rm -f "$raw"
  echo "== $track"
  cat "$OUT/sound-$track.txt"
  report="$OUT/sound-$track.txt"
  [ "$(value seams "$report")" -ge 2 ] || fail "$track: fewer than two loop seams recorded"
  [ "$(value holes "$report")" = 0 ] || fail "$track: $(grep '^hole_at' "$report" | head -n 3)"
  [ "$(value clipped_samples "$report")" = 0 ] || fail "$track: clipped samples"
  # Every seam: the quiet part, if any, is the decoder's short gap.
  while read -r _ at _ quiet _ _; do
    [ "$quiet" -le 100 ] || fail "$track: $quiet ms of near silence at the seam at $at s"
  done < <(grep '^seam_at' "$report")
done
