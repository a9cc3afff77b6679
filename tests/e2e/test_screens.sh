#!/usr/bin/env bash
# Pictures of every screen on both screen widths, reached by scripted presses as a player
# reaches them: the main menu, the about screen, the options, the mode choice, continue or
# new, the upgrade screen before a continued wave, the enemy viewer, a tutorial prompt, the
# accessory panel, the pause menu and its options, the campaign's and onslaught's game-over
# screens, and the main menu opening a linked page. Each press of the script is checked by what
# the next picture shows; the pictures are kept in e2e-output/screens/ for a person to look at.
source "$(dirname "$0")/lib.sh"
SCREENS=${SCREENS:-$(pwd)/tests/e2e/e2e_screens}
OUT=${OUT:-$(pwd)/e2e-output}
mkdir -p "$OUT/screens"
start_x --no-wm

# A stand-in browser first on the path: it notes the address instead of showing it.
mkdir -p "$WORK/bin"
cat >"$WORK/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$1" >>"$WORK/opened"
EOF
chmod +x "$WORK/bin/xdg-open"

# The script under construction: FRAME is the frame of the next action.
FRAME=0
SCRIPT=""
at() { FRAME=$((FRAME + $1)); }
act() { SCRIPT+="$FRAME $*"$'\n'; }
# A tap: the press in this frame, the release in the next.
tap() {
  act press "$1" "$2"
  at 1
  act release "$1" "$2"
}
shot() { act shot "$WORK/$W-$1.png"; }

# A region of the screen in fractions (left top right bottom), as ImageMagick's WxH+X+Y.
region() {
  awk -v l="$1" -v t="$2" -v r="$3" -v b="$4" -v w="$W" \
    'BEGIN { printf "%dx%d+%d+%d", (r - l) * w, (b - t) * 320, l * w, t * 320 }'
}
pic() { echo "$WORK/$W-$1.png"; }
# The mean brightness (0..1000) of a picture in a region, or of one colour channel of it.
brightness() {
  convert "$(pic "$1")" -crop "$(region $2 $3 $4 $5)" +repage -colorspace gray \
    -format '%[fx:int(1000*mean)]' info:
}
channel() {
  convert "$(pic "$1")" -crop "$(region $3 $4 $5 $6)" +repage -channel "$2" -separate \
    -format '%[fx:int(1000*mean)]' info:
}
brighter() {
  local a b
  a=$(brightness "$1" $3 $4 $5 $6)
  b=$(brightness "$2" $3 $4 $5 $6)
  [ "$a" -gt "$b" ] || fail "$W: $1 is not brighter than $2 in ($3 $4 $5 $6): $a, $b"
}
# Whether picture SHOT shows the game's image NAME with its top-left corner at landscape pixel
# (X, Y) (see image_error for the optional part to compare); every comparison is logged.
looks_like() {
  local error
  error=$(image_error "$(pic "$1")" "${@:2}")
  echo "$W $1 $2 ($3, $4): $error" >>"$OUT/screens/checks-$W.txt"
  awk -v e="$error" 'BEGIN { exit !(e < 0.11) }'
}
shows() { looks_like "$@" || fail "$W: $1 does not show $2 at ($3, $4)"; }
hides() { ! looks_like "$@" || fail "$W: $1 shows $2 at ($3, $4)"; }

run_width() {
  W=$1
  local screen=$2
  # x for a fraction across the screen; y for a fraction down it.
  X() { awk -v f="$1" -v w="$W" 'BEGIN { printf "%d", f * w }'; }
  Y() { awk -v f="$1" 'BEGIN { printf "%d", f * 320 }'; }

  rm -rf "$QUORVANE_APP_DIR"/*.xml "$QUORVANE_APP_DIR"/*.txt "$WORK/opened" "$OUT/screens/checks-$W.txt"
  # A campaign saved before its second wave, with resources to spend.
  cat >"${QUORVANE_APP_DIR}ProgressState.xml" <<'EOF'
<?xml version="1.0" ?>
<Quorvane key="1" difficulty="2" wave="2" bunker="0.8" resources="420" rockets="6" emps="2" nukes="1" upgrades="" />
EOF

  FRAME=310
  SCRIPT=""
  shot 01-main-menu
  at 2; tap "$(X 0.1)" "$(Y 0.47)"          # info
  at 6; shot 02-about
  at 2; act back
  at 4; tap "$(X 0.1)" "$(Y 0.6)"           # options
  at 6; shot 03-options
  at 2; tap 20 20                           # the back button
  at 4; tap "$(X 0.8)" "$(Y 0.7)"           # play
  at 6; shot 04-mode-choice
  at 2; tap "$(X 0.5)" "$(Y 0.37)"          # campaign: a game is saved
  at 6; shot 05-continue-or-new
  at 2; tap "$(X 0.5)" "$(Y 0.37)"          # continue: the upgrade screen comes first
  at 90; shot 06-upgrade-screen
  at 2; tap $((W - 20)) 20                  # close it: the second wave begins
  at 210; shot 07-enemy-viewer              # it fades in once the upgrade screen has gone
  at 2; tap $((W - 20)) 20
  at 90; shot 08-tutorial
  at 2; tap $((W - 20)) 20
  at 90; tap "$(X 0.95)" "$(Y 0.92)"        # the corner button opens the accessory panel
  at 40; shot 09-panel
  at 2; tap $((W - 37)) 40                  # its pause button
  at 40; shot 10-pause-menu
  at 2; tap "$(X 0.5)" "$(Y 0.6)"           # options
  at 6; shot 11-pause-options
  at 2; tap 20 20                           # back to the pause menu
  at 6; shot 12-pause-menu-again
  at 2; tap "$(X 0.5)" "$(Y 0.2)"           # continue
  at 330; act back                          # the probe's shortcut: the campaign is won
  at 120; shot 13-game-over-campaign
  at 2; tap "$(X 0.7)" "$(Y 0.9)"           # main menu
  at 6; tap "$(X 0.8)" "$(Y 0.7)"           # play
  at 6; tap "$(X 0.5)" "$(Y 0.62)"          # onslaught: its tip, then its title
  at 120; shot 14-onslaught-tip
  at 2; tap $((W - 20)) 20
  at 480; shot 15-onslaught                 # once the wave's title has faded
  at 2; act back                            # the probe's shortcut: the bunker falls
  at 300; shot 16-game-over-onslaught
  at 2; tap "$(X 0.7)" "$(Y 0.9)"           # main menu
  at 6; tap "$(X 0.2)" "$(Y 0.9)"           # more games
  at 10; shot 17-opening-link
  at 2; act quit
  printf '%s' "$SCRIPT" >"$WORK/script-$W"

  PATH="$WORK/bin:$PATH" QUORVANE_SCREEN=$screen QUORVANE_TEST_SCRIPT="$WORK/script-$W" \
    timeout 480 "$SCREENS" >"$WORK/out-$W.txt" 2>&1 || fail "$W: status $?: $(cat "$WORK/out-$W.txt")"
  local png
  for png in "$WORK/$W"-*.png; do
    [ "$(identify -format '%wx%h' "$png")" = "${W}x320" ] || fail "$W: size of $(basename "$png")"
    cp "$png" "$OUT/screens/"
  done
  [ "$(ls "$WORK/$W"-*.png | wc -l)" = 17 ] || fail "$W: not every picture was saved"

  # Each press took the player where it should, and every button stands where it is pressed:
  # what a press leads to is on the next picture, at its place.
  local c=$((W / 2 - 100)) logo
  logo=$([ "$W" = 400 ] && echo logo_lite_400.png || echo logo_lite_480.png)
  shows 01-main-menu "$logo" $(((W - $(identify -format %w "$DATA/Graphics/$logo")) / 2)) 0
  shows 01-main-menu menu_info.png 0 128
  shows 01-main-menu menu_options.png 0 173
  shows 01-main-menu menu_moregames.png 0 262
  shows 01-main-menu PlayButton.png $((W - 160)) 202
  shows 01-main-menu facebook_button.png $((W - 40)) 0
  shows 01-main-menu twitter_button.png $((W - 40)) 48 0 16 40 64  # below its empty rows
  hides 01-main-menu back_button.png $(((W * 2 + 50) / 100)) 3
  shows 02-about AboutScreen.png $(((W - 480) / 2)) 0 60 70 360 230
  shows 02-about back_button.png $(((W * 2 + 50) / 100)) 3
  shows 03-options back_button.png $(((W * 2 + 50) / 100)) 3
  shows 03-options SubMenu_Options.png "$c" 22
  shows 03-options CheckBox_ON.png $((W * 55 / 100)) 99
  shows 03-options CheckBox_ON.png $((W * 55 / 100)) 163
  shows 04-mode-choice back_button.png $(((W * 2 + 50) / 100)) 3
  shows 04-mode-choice menu_campaign.png "$c" 96
  shows 04-mode-choice menu_onslaught.png "$c" 176
  shows 05-continue-or-new menu_continue.png "$c" 96
  shows 05-continue-or-new menu_newgame.png "$c" 176
  hides 05-continue-or-new menu_campaign.png "$c" 96
  # The overlays close at the top right, under their close icon (centred 25 pixels in).
  for shot in 06-upgrade-screen 07-enemy-viewer 08-tutorial 14-onslaught-tip; do
    shows $shot close_icon.png $((W - 57)) -7 0 7 64 57
  done
  hides 15-onslaught close_icon.png $((W - 57)) -7 0 7 64 57
  # The viewer's backdrop glows in the white-hot droid's colour (warm: more red than blue); the
  # tutorial's does not glow.
  brighter 07-enemy-viewer 08-tutorial 0 0.2 1 0.6
  [ "$(channel 07-enemy-viewer R 0 0.2 1 0.6)" -gt "$(channel 07-enemy-viewer B 0 0.2 1 0.6)" ] ||
    fail "$W: the enemy viewer's backdrop is not the droid's warm white"
  brighter 09-panel 15-onslaught 0.6 0.03 0.88 0.25          # the panel slid in
  for shot in 10-pause-menu 12-pause-menu-again; do
    shows $shot SubMenu_Continue.png "$c" 48
    shows $shot SubMenu_Restart.png "$c" 109
    shows $shot SubMenu_Options.png "$c" 170
    shows $shot SubMenu_MainMenu.png "$c" 230
  done
  shows 11-pause-options SubMenu_Options.png "$c" 22
  shows 11-pause-options CheckBox_ON.png $((W * 55 / 100)) 99
  hides 11-pause-options SubMenu_Continue.png "$c" 48
  for shot in 13-game-over-campaign 16-game-over-onslaught; do
    shows $shot SubMenu_TryAgain.png $((W / 2 - 200)) 272
    shows $shot SubMenu_MainMenu.png $((W / 2)) 272
  done
  brighter 16-game-over-onslaught 13-game-over-campaign 0.2 0.24 0.8 0.36  # the score
  # The linked page: the picture over the menu, and the game's README at the browser.
  brighter 01-main-menu 17-opening-link 0 0.4 0.3 0.5
  # The browser is started apart from the game, which does not wait for it.
  wait_lines "$WORK/opened" 1 || fail "$W: no page was opened"
  [ "$(cat "$WORK/opened")" = "file://$(realpath "$DATA/../README.md")" ] ||
    fail "$W: the browser was asked for '$(cat "$WORK/opened" 2>/dev/null)'"
  # The files the screens read and wrote.
  [ "$(cat "${QUORVANE_APP_DIR}VRData.txt")" = "1 1 1 1 12345" ] || fail "$W: the best score"
  grep -q 'tip_droid="0"' "${QUORVANE_APP_DIR}TutorialStats.xml" || fail "$W: tip not recorded"
}

# With no browser on the machine the launch fails, and the picture that waits for the page ends
# at once instead of standing over the main menu for its thirty seconds.
no_browser() {
  W=480
  mkdir -p "$WORK/nobrowser"
  printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s/asked"\nexit 3\n' "$WORK" >"$WORK/nobrowser/xdg-open"
  chmod +x "$WORK/nobrowser/xdg-open"
  FRAME=310
  SCRIPT=""
  shot 18-before-more-games
  at 2; tap 96 288                          # more games
  at 4; shot 19-no-browser
  at 2; act quit
  printf '%s' "$SCRIPT" >"$WORK/script-nobrowser"
  PATH="$WORK/nobrowser:$PATH" QUORVANE_TEST_SCRIPT="$WORK/script-nobrowser" timeout 120 "$SCREENS" \
    >"$WORK/out-nobrowser.txt" 2>&1 || fail "no browser: status $?: $(cat "$WORK/out-nobrowser.txt")"
  [ -s "$WORK/asked" ] || fail "no browser: the launcher was never asked"
  cp "$(pic 18-before-more-games)" "$(pic 19-no-browser)" "$OUT/screens/"
  local before after
  before=$(brightness 18-before-more-games 0 0.4 0.3 0.5)
  after=$(brightness 19-no-browser 0 0.4 0.3 0.5)
  [ "$((after - before))" -le 5 ] || fail "no browser: the opening picture stays ($before, $after)"
}

run_width 480 normal
run_width 400 small
no_browser
echo "saved $OUT/screens/"
