#!/usr/bin/env bash
# The real program played as a player plays it: real X clicks at the buttons of each screen and
# the Escape key as the back gesture, every step checked by what the window shows next or by the
# files the game saved. Two games run side by side, each with its own folder: one is left
# undefended in onslaught (its bunker takes about two minutes to fall), while the other walks
# the menus, starts a campaign, pauses it, and after a restart continues a saved one. The first
# runs at scale 1 and the second at the default scale 2, so both window mappings count. Each has
# an X server of its own: a window that loses the focus to another is a phone put aside, and
# pauses its game.
#
# Every step waits for what it needs (see lib.sh). Presses on a panel are ignored while it fades
# in, so a picture that a press follows must also hold still; a press that must change nothing
# is checked once the trace shows the game received it and two frames were drawn since.
source "$(dirname "$0")/lib.sh"
OUT=${OUT:-$(pwd)/e2e-output}
rm -rf "$OUT/player"
mkdir -p "$OUT/player"
start_x
B_DISPLAY=$DISPLAY
mv "$WORK/display" "$WORK/display-b"
start_x
A_DISPLAY=$DISPLAY

# Each game gets its own application folder, holding the data as a player's does.
new_folder() {
  local dir="$WORK/$1/"
  mkdir -p "$dir"
  local folder
  for folder in Config Audio Graphics; do ln -s "$DATA/$folder" "$dir$folder"; done
  echo "$dir"
}

# Starts the game with application folder $1 and window scale $2, its log, trace, status and
# hold on its clock named after $3; its pid is left in STARTED.
start_game() {
  QUORVANE_APP_DIR=$1 QUORVANE_SCALE=$2 QUORVANE_TEST_TRACE="$WORK/$3.trace" \
    QUORVANE_TEST_STATUS="$WORK/$3.status" QUORVANE_TEST_HOLD="$WORK/$3.hold" \
    "$GAME" >>"$WORK/$3.log" 2>&1 &
  STARTED=$!
  PIDS+=("$STARTED")
}

# The game driven now: its window, its scale, its name in the pictures' file names, its
# display, and the name its files were started with.
use() {
  WIN=$1
  SCALE=$2
  NAME=$3
  export DISPLAY=$4
  TRACE="$WORK/$5.trace"
  STATUS="$WORK/$5.status"
  HOLD="$WORK/$5.hold"
}

# A tap at a landscape pixel of the phone's screen: the window pixel is SCALE times it. SENT
# keeps the trace's length before each tap or key.
tap() {
  SENT=$(wc -l <"$TRACE")
  xdotool mousemove --window "$WIN" $(($1 * SCALE)) $(($2 * SCALE)) click 1
}
back() {
  SENT=$(wc -l <"$TRACE")
  xdotool windowactivate --sync "$WIN" 2>/dev/null || xdotool windowfocus --sync "$WIN"
  xdotool key --window "$WIN" Escape
}
# Waits until the game has received the N input events sent since SENT and drawn a frame
# after the last of them.
received() {
  wait_lines "$TRACE" $((SENT + $1)) || fail "$NAME: the game did not receive the input: $(tail -n 3 "$TRACE")"
  wait_frame $(($(tail -n1 "$TRACE" | cut -d' ' -f1) + 1)) "$STATUS"
}

# A picture of the window brought back to the phone's 480 x 320 pixels, saved as FILE.
shot_file() {
  window_shot "$WIN" "$WORK/raw.png"
  convert "$WORK/raw.png" -sample "$((100 / SCALE))%" "$1"
  [ "$(identify -format '%wx%h' "$1")" = 480x320 ] ||
    fail "$NAME: the window is $(identify -format '%wx%h' "$WORK/raw.png") at scale $SCALE"
}
shot() { shot_file "$(pic "$1")"; }
pic() { echo "$WORK/$NAME-$1.png"; }

# Whether picture SHOT shows the game's image FILE with its top-left corner at landscape pixel
# (X, Y) (see image_error for the optional part to compare); every comparison is logged.
looks_like() {
  local error
  error=$(image_error "$(pic "$1")" "${@:2}")
  echo "$NAME $1 $2 ($3, $4): $error" >>"$OUT/player/checks.txt"
  awk -v e="$error" 'BEGIN { exit !(e < 0.11) }'
}
not_like() { ! looks_like "$@"; }

# The mean brightness (0..1000) of a picture in a region given in landscape pixels.
brightness() {
  convert "$(pic "$1")" -crop "$(($4 - $2))x$(($5 - $3))+$2+$3" +repage -colorspace gray \
    -format '%[fx:int(1000*mean)]' info:
}
# The mean (0..1000) of one colour channel of a picture in a region.
channel() {
  convert "$(pic "$1")" -crop "$(($5 - $3))x$(($6 - $4))+$3+$4" +repage -channel "$2" -separate \
    -format '%[fx:int(1000*mean)]' info:
}
# Whether picture A is brighter than picture B by at least 20 in the region.
brighter() {
  local a b
  a=$(brightness "$1" $3 $4 $5 $6)
  b=$(brightness "$2" $3 $4 $5 $6)
  echo "$NAME $1 over $2 in ($3 $4 $5 $6): $a, $b" >>"$OUT/player/checks.txt"
  [ "$a" -gt $((b + 20)) ]
}

# Takes pictures called SHOT until CHECK (a command with its arguments, looking at SHOT) holds,
# for at most SECONDS: the game answers a press at its next frame, a fade takes longer.
await() {
  local shot=$1 seconds=$2 what=$3
  shift 3
  local end=$((SECONDS + seconds))
  while :; do
    shot "$shot"
    "$@" && break
    [ "$SECONDS" -lt "$end" ] || { cp "$(pic "$shot")" "$OUT/player/"; fail "$NAME: $what"; }
    # A long wait looks less often: every picture costs the machine other tests share.
    if [ "$seconds" -gt 60 ]; then sleep 2; else sleep 0.2; fi
  done
  cp "$(pic "$shot")" "$OUT/player/"
}
# As await, but the picture must also hold still in REGION (landscape pixels, "WxH+X+Y") from
# one frame to the next: the fade or the slide that brings it has ended, and presses count.
await_steady() {
  local shot=$1 seconds=$2 what=$3 region=$4
  shift 4
  local end=$((SECONDS + seconds))
  until steady "$STATUS" "$region" "$WORK/$NAME-before.png" "$(pic "$shot")" shot_file && "$@"; do
    [ "$SECONDS" -lt "$end" ] || { cp "$(pic "$shot")" "$OUT/player/"; fail "$NAME: $what"; }
    sleep 0.2
  done
  cp "$(pic "$shot")" "$OUT/player/"
}
# Where a panel's fade shows: its close button. Where the pause menu's does: its buttons. Where
# the heads-up display's does, which comes back only once a panel has gone: the corner button.
CLOSE_AREA=57x57+423+0
PAUSE_AREA=200x242+140+48
CORNER_AREA=56x58+424+262
# The check holds after the key or press just sent, which must change nothing: once the game
# has received it and drawn two frames since.
stays() {
  local shot=$1 what=$2 events=$3
  shift 3
  received "$events"
  wait_frame $(($(frames_shown "$STATUS") + 1)) "$STATUS"
  shot "$shot"
  cp "$(pic "$shot")" "$OUT/player/"
  "$@" || fail "$NAME: $what"
}
# The accessory panel opened by its corner button, and its pause button pressed. The panel
# hides by itself two seconds after it has slid in: the game's clock is held from before the
# corner is pressed until the pause button's press has been received, so that a busy machine's
# slow pictures cannot outlast it. BEFORE is a picture without the panel.
pause_from_panel() {
  local panel=$1 before=$2 menu=$3
  hold_clock "$HOLD" "$STATUS"
  tap 456 294                               # the corner button opens the panel
  await_steady "$panel" 60 "the accessory panel did not open" 120x70+300+10 \
    brighter "$panel" "$before" 300 10 420 80
  tap 443 40                                # its pause button
  received 2
  release_clock "$HOLD" "$STATUS"
  await_steady "$menu" 60 "the panel's pause button did not pause" "$PAUSE_AREA" pause_menu "$menu"
}

# What each screen is known by.
main_menu() { looks_like "$1" logo_lite_480.png 48 0 && looks_like "$1" PlayButton.png 320 202; }
about() { looks_like "$1" AboutScreen.png 0 0 60 70 360 230 && looks_like "$1" back_button.png 10 3; }
options() { looks_like "$1" SubMenu_Options.png 140 22 && looks_like "$1" back_button.png 10 3; }
music_box() { looks_like "$1" "CheckBox_$2.png" 264 163 && looks_like "$1" CheckBox_ON.png 264 99; }
mode_choice() { looks_like "$1" menu_campaign.png 140 96 && looks_like "$1" menu_onslaught.png 140 176; }
continue_or_new() { looks_like "$1" menu_continue.png 140 96 && looks_like "$1" menu_newgame.png 140 176; }
overlay() { looks_like "$1" close_icon.png 423 -7 0 7 64 57; }
no_overlay() { not_like "$1" close_icon.png 423 -7 0 7 64 57; }
pause_menu() {
  looks_like "$1" SubMenu_Continue.png 140 48 && looks_like "$1" SubMenu_Restart.png 140 109 &&
    looks_like "$1" SubMenu_Options.png 140 170 && looks_like "$1" SubMenu_MainMenu.png 140 230
}
playing() { not_like "$1" SubMenu_Continue.png 140 48 && not_like "$1" back_button.png 10 3; }
game_over() { looks_like "$1" SubMenu_TryAgain.png 40 272 && looks_like "$1" SubMenu_MainMenu.png 240 272; }
file_is() { [ -f "$1" ] && [ "$(cat "$1")" = "$2" ]; }
holds() { [ -f "$1" ] && grep -q "$2" "$1"; }
# The settings file: sound, music, two switches the menus do not show, the best onslaught score.
settings_read() { file_is "${A_DIR}VRData.txt" "$1"; }
settings_become() {
  wait_until "$WAIT_SECONDS" "$2: the settings file reads '$(cat "${A_DIR}VRData.txt" 2>/dev/null)'" \
    settings_read "$1"
}

# The onslaught game, at scale 1, is started first: its bunker falls while the other game plays.
B_DIR=$(new_folder b)
export DISPLAY=$B_DISPLAY
start_game "$B_DIR" 1 b
B_PID=$STARTED
B_WIN=$(wait_window "$B_PID")
use "$B_WIN" 1 onslaught "$B_DISPLAY" b
await 01-main-menu 60 "the main menu did not appear" main_menu 01-main-menu
tap 384 224                                 # play
await 02-mode-choice 60 "play did not lead to the mode choice" mode_choice 02-mode-choice
tap 240 198                                 # onslaught: its tip comes first
await_steady 03-tip 60 "no tip before the onslaught" "$CLOSE_AREA" overlay 03-tip
tap 455 25                                  # close it: the enemies come
await 04-onslaught 60 "the tip did not close" no_overlay 04-onslaught
ONSLAUGHT_START=$SECONDS

# The other game walks the menus at the default scale.
A_DIR=$(new_folder a)
# Its player has learnt the controls' lessons before: the first wave's later prompts come at
# times of the wave's own, which a busy machine's slower pictures could meet at any step. The
# enemy's tip is new.
cat >"${A_DIR}TutorialStats.xml" <<'EOF'
<?xml version="1.0" ?>
<Mirrowen tut_target="0" tut_rocket="0" tut_swivel="0" tut_radar="0" tut_panel="0" tut_upgrades="0" />
EOF
export DISPLAY=$A_DISPLAY
start_game "$A_DIR" "" a
A_PID=$STARTED
A_WIN=$(wait_window "$A_PID")
use "$A_WIN" 2 campaign "$A_DISPLAY" a
size=$(xdotool getwindowgeometry "$A_WIN" | awk '/Geometry/ {print $2}')
[ "$size" = 960x640 ] ||
  fail "the window is $size, not 960 x 640, at the default scale"
await 01-main-menu 60 "the main menu did not appear" main_menu 01-main-menu
back                                        # the back gesture does nothing on the main menu
stays 02-main-menu-back "Escape left the main menu" 1 main_menu 02-main-menu-back

# The about screen, left by its back button and by Escape.
tap 48 150                                  # info
await 03-about 60 "info did not lead to the about screen" about 03-about
tap 20 20                                   # back
await 04-main-menu 60 "the about screen's back button did not lead back" main_menu 04-main-menu
tap 48 150
await 05-about 60 "info did not lead to the about screen again" about 05-about
back
await 06-main-menu 60 "Escape did not leave the about screen" main_menu 06-main-menu

# The options: music off and on again, each written to the settings file at once and shown by
# its box; read back from the file when the screen opens again.
tap 48 195                                  # options
await 07-options 60 "options did not open" options 07-options
music_box 07-options ON || fail "campaign: music is not on at first"
tap 280 179                                 # the music box
await 08-music-off 60 "the music box does not show off" music_box 08-music-off OFF
settings_become "1 0 1 1 0" "music off"
tap 20 20                                   # back
await 09-main-menu 60 "the options' back button did not lead back" main_menu 09-main-menu
tap 48 195
await 10-options 60 "options did not open again" music_box 10-options OFF
tap 280 179
await 11-music-on 60 "the music box does not show on" music_box 11-music-on ON
settings_become "1 1 1 1 0" "music on"
back
await 12-main-menu 60 "Escape did not leave the options" main_menu 12-main-menu

# The mode choice, left by Escape; then a new campaign, as nothing is saved yet.
tap 384 224
await 13-mode-choice 60 "play did not lead to the mode choice" mode_choice 13-mode-choice
back
await 14-main-menu 60 "Escape did not leave the mode choice" main_menu 14-main-menu
tap 384 224
await 15-mode-choice 60 "play did not lead to the mode choice again" mode_choice 15-mode-choice
tap 240 118                                 # campaign
# The first wave introduces its first enemy, then its first tip.
await_steady 16-enemy-viewer 60 "the campaign did not begin with the enemy viewer" "$CLOSE_AREA" \
  overlay 16-enemy-viewer
file_is "${A_DIR}ProgressState.xml" '<?xml version="1.0" ?>
<Quorvane key="0" />' || fail "the new campaign did not clear the saved one"
holds "${A_DIR}TutorialStats.xml" tip_ && fail "a tip was recorded before any was shown"
tap 455 25                                  # close
first_tip() { holds "${A_DIR}TutorialStats.xml" 'tip_talwar="0"' && overlay "$1"; }
await_steady 17-tutorial 60 "the first tutorial prompt did not appear and get recorded" "$CLOSE_AREA" \
  first_tip 17-tutorial
# The prompt is text on a darkened field; the viewer's glow lit the middle of the screen.
brighter 16-enemy-viewer 17-tutorial 100 130 380 220 || fail "the prompt still shows the viewer"
[ "$(channel 16-enemy-viewer R 0 64 480 192)" -lt "$(channel 16-enemy-viewer G 0 64 480 192)" ] ||
  fail "the first wave's enemy does not glow green"
brighter 17-tutorial 15-mode-choice 80 5 220 40 || fail "the prompt has no title"
brighter 17-tutorial 15-mode-choice 345 60 470 165 || fail "the prompt has no text"
tap 455 25
# Play again, once the prompt has faded out and the heads-up display back in: presses reach
# the battlefield and the panel again.
play_again() { no_overlay "$1" && brighter "$1" 17-tutorial 424 262 480 320; }
await_steady 18-play 60 "the tutorial prompt did not close" "$CORNER_AREA" play_again 18-play

# The pause menu from the accessory panel: Escape resumes play; its options go back to it.
pause_from_panel 19-panel 18-play 20-pause-menu
back
# Resumed: the pause menu has gone and the dimming with it, the radar as bright as before.
resumed() { playing "$1" && [ $(($(brightness "$1" 0 180 120 320) * 5)) -ge $(($(brightness 19-panel 0 180 120 320) * 4)) ]; }
await_steady 21-resumed 60 "Escape did not resume play" "$CORNER_AREA" resumed 21-resumed
pause_from_panel 22-panel 21-resumed 22-pause-menu
tap 240 180                                 # options
await 23-pause-options 60 "the pause menu's options did not open" options 23-pause-options
music_box 23-pause-options ON || fail "campaign: the pause menu's options do not show music on"
back
await_steady 24-pause-menu 60 "Escape on the options did not lead back to the pause menu" "$PAUSE_AREA" \
  pause_menu 24-pause-menu
tap 240 242                                 # main menu
await 25-main-menu 60 "the pause menu's main menu did not lead there" main_menu 25-main-menu

# Closed as a player closes it; then a saved campaign, as a finished first wave leaves it.
wmctrl -i -c "$A_WIN"
wait_exit "$A_PID"
[ "$EXIT_STATUS" = 0 ] || fail "closing the window ended the game with status $EXIT_STATUS"
cat >"${A_DIR}ProgressState.xml" <<'EOF'
<?xml version="1.0" ?>
<Quorvane key="1" difficulty="2" wave="2" bunker="0.8" resources="420" rockets="6" emps="2" nukes="1" upgrades="" />
EOF
start_game "$A_DIR" "" a
A_PID=$STARTED
A_WIN=$(wait_window "$A_PID")
use "$A_WIN" 2 continued "$A_DISPLAY" a
await 01-main-menu 60 "the main menu did not appear after the restart" main_menu 01-main-menu
tap 384 224
await 02-mode-choice 60 "play did not lead to the mode choice" mode_choice 02-mode-choice
tap 240 118                                 # campaign: a game is saved
await 03-continue-or-new 60 "the saved campaign was not offered" continue_or_new 03-continue-or-new
back
await 04-mode-choice 60 "Escape did not lead back to the mode choice" mode_choice 04-mode-choice
tap 240 118
await 05-continue-or-new 60 "the saved campaign was not offered again" continue_or_new 05-continue-or-new
tap 20 20                                   # back
await 06-mode-choice 60 "the back button did not lead back to the mode choice" mode_choice 06-mode-choice
tap 240 118
await 07-continue-or-new 60 "the saved campaign was not offered a third time" continue_or_new 07-continue-or-new
tap 240 118                                 # continue: the upgrade screen before the wave
# Its title along the top and the buy button under the middle card, where the last screen was dark.
upgrades() {
  overlay "$1" && brighter "$1" 07-continue-or-new 100 5 380 35 &&
    brighter "$1" 07-continue-or-new 150 240 330 300
}
await_steady 08-upgrade-screen 60 "the upgrade screen did not open before the wave" "$CLOSE_AREA" \
  upgrades 08-upgrade-screen
# Closed, it lets the saved wave begin: the second, whose new enemy (the thermal droid) glows
# white-hot, warm rather than the green of the first wave's tank.
tap 455 25
await 09-wave 60 "the upgrade screen did not close" no_overlay 09-wave
await_steady 10-enemy-viewer 60 "no enemy was introduced after the upgrade screen" "$CLOSE_AREA" \
  overlay 10-enemy-viewer
[ "$(channel 10-enemy-viewer R 0 64 480 192)" -ge "$(channel 10-enemy-viewer G 0 64 480 192)" ] &&
  [ "$(channel 10-enemy-viewer R 0 64 480 192)" -gt "$(channel 10-enemy-viewer B 0 64 480 192)" ] ||
  fail "continued: the enemy introduced is not the second wave's"
wmctrl -i -c "$A_WIN"
wait_exit "$A_PID"
[ "$EXIT_STATUS" = 0 ] || fail "closing the continued game ended it with status $EXIT_STATUS"
file_is "${A_DIR}ProgressState.xml" '<?xml version="1.0" ?>
<Quorvane key="1" difficulty="2" wave="2" bunker="0.8" resources="420" rockets="6" emps="2" nukes="1" upgrades="" />' ||
  fail "continuing changed the saved campaign before its wave was over"

# Back to the onslaught: nobody defended the bunker.
use "$B_WIN" 1 onslaught "$B_DISPLAY" b
await 05-game-over 240 "the undefended bunker did not fall within four minutes" game_over 05-game-over
echo "the undefended bunker fell after about $((SECONDS - ONSLAUGHT_START)) s"
# The score stands large in the middle, the best below it.
brighter 05-game-over 04-onslaught 140 80 340 112 || fail "the game-over screen shows no score"
brighter 05-game-over 04-onslaught 160 126 320 142 || fail "the game-over screen shows no best score"
back
stays 06-game-over-back "Escape left the game-over screen" 1 game_over 06-game-over-back
tap 336 288                                 # main menu
await 07-main-menu 60 "the game-over screen's main menu did not lead there" main_menu 07-main-menu
if [ -f "${B_DIR}VRData.txt" ]; then
  file_is "${B_DIR}VRData.txt" "1 1 1 1 0" || fail "a scoreless onslaught wrote '$(cat "${B_DIR}VRData.txt")'"
fi
[ ! -e "${B_DIR}ProgressState.xml" ] || fail "onslaught touched the campaign's saved progress"
wmctrl -i -c "$B_WIN"
wait_exit "$B_PID"
[ "$EXIT_STATUS" = 0 ] || fail "closing the onslaught game ended it with status $EXIT_STATUS"

# Every picture and sound of the screens passed through was found.
cp "$WORK/a.log" "$WORK/b.log" "$OUT/player/"
! grep -i "unable to load" "$WORK"/a.log "$WORK"/b.log || fail "a file of the game's data did not load"
echo "played through the menus, a campaign, a continued campaign and an onslaught; pictures in $OUT/player/"
