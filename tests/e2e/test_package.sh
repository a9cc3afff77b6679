#!/usr/bin/env bash
# The Debian package, made by CPack from this build and unpacked into a temporary folder (it is
# never installed here: the machine may be a player's). Its contents are the installed tree,
# its dependencies the runtime packages of every library the program loads, its desktop entry
# and manual page are valid, and the unpacked program finds its own data: with a fresh per-user
# folder, as a player's first start, it links that folder to the unpacked data, reaches the
# menus and closes cleanly.
source "$(dirname "$0")/lib.sh"
BUILD=${BUILD:-$(pwd)}

cpack --config "$BUILD/CPackConfig.cmake" -B "$WORK/pkg" >"$WORK/cpack.log" 2>&1 ||
  fail "cpack: $(tail -n 20 "$WORK/cpack.log")"
debs=("$WORK"/pkg/quorvane_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "cpack made ${debs[*]}"
deb=${debs[0]}
root="$WORK/root"
dpkg-deb -x "$deb" "$root"

# Contents: everything under /usr and owned by root; the program, the data exactly as in the
# source tree (the fonts' licences among it), the desktop entry, the icon at every size, the
# manual page.
bad=$(dpkg-deb -c "$deb" | awk '$2 != "root/root" || $6 !~ /^\.\/usr\// {print}')
[ -z "$bad" ] || fail "entries outside /usr or not root's: $bad"
[ -x "$root/usr/bin/quorvane" ] || fail "no program in /usr/bin"
for folder in Config Audio Graphics; do
  diff -r "$DATA/$folder" "$root/usr/share/quorvane/$folder" >"$WORK/diff" ||
    fail "share/quorvane/$folder differs from the data: $(head -n 5 "$WORK/diff")"
done
ls "$root"/usr/share/quorvane/Graphics/fonts-LICENSES/*.copyright >/dev/null 2>&1 ||
  fail "no font licences"
for size in 48 64 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/quorvane.png"
  [ -f "$icon" ] || fail "no ${size} pixel icon"
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "the ${size} pixel icon is $(identify -format '%wx%h' "$icon")"
done

entry="$root/usr/share/applications/quorvane.desktop"
desktop-file-validate "$entry" || fail "the desktop entry does not validate"
grep -qx 'Exec=quorvane' "$entry" && grep -qx 'Icon=quorvane' "$entry" ||
  fail "the desktop entry does not start the installed program with its icon"

manual="$root/usr/share/man/man6/quorvane.6.gz"
[ -f "$manual" ] || fail "no manual page"
warnings=$(zcat "$manual" | groff -man -Tutf8 -ww -z 2>&1)
[ -z "$warnings" ] || fail "the manual page: $warnings"
zgrep -q 'QUORVANE_APP_DIR' "$manual" || fail "the manual page does not document the settings"

# Dependencies: runtime packages only, and one for every library the program links directly.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
case "$depends" in *-dev*) fail "a development package among the dependencies" ;; esac
names=" $(echo "$depends" | tr ',|' '\n\n' | awk '{print $1}' | tr '\n' ' ') "
owner() {
  local path=$1 candidate
  for candidate in "$path" "/usr$path" "${path#/usr}"; do
    dpkg-query -S "$candidate" 2>/dev/null | awk -F: '{print $1; exit}' && return 0
  done
  return 1
}
for lib in $(objdump -p "$root/usr/bin/quorvane" | awk '$1 == "NEEDED" {print $2}'); do
  path=$(ldd "$root/usr/bin/quorvane" | awk -v lib="$lib" '$1 == lib {print $3}')
  [ -n "$path" ] || fail "$lib is not found on this machine"
  package=$(owner "$path") || fail "no package owns $path"
  case "$names" in *" $package "*) ;; *) fail "$lib comes from $package, which is not a dependency" ;; esac
done

# A player's first start of the unpacked program, with no application folder chosen.
start_x
home="$WORK/home"
mkdir -p "$home"
echo "330 shot $WORK/menus.png" >"$WORK/script"
env -u QUORVANE_APP_DIR HOME="$home" XDG_DATA_HOME="$home/data" QUORVANE_TEST_SCRIPT="$WORK/script" \
  "$root/usr/bin/quorvane" >"$WORK/game.out" 2>&1 &
game=$!
PIDS+=($game)
win=$(wait_window)

# The menus come after the 5 s splash: neither the splash nor black, in the frame the test
# mode saves and then in the window itself.
splash="$WORK/splash.png"
convert "$root/usr/share/quorvane/Graphics/Splash_lite.png" -alpha off "$splash"
unlike_splash() {  # the share of pixels that differ from the splash, in percent
  { compare -metric AE -fuzz 10% "$1" "$splash" null: 2>&1 || true; } |
    awk '{printf "%d", $1 * 100 / (480 * 320)}'
}
lit() {  # pixels brighter than 8 % grey
  convert "$1" -alpha off -colorspace gray -threshold 8% -format '%[fx:int(mean * w * h)]' info:
}
complete_png() {  # written up to its closing chunk
  [ "$(tail -c 8 "$1" 2>/dev/null | head -c 4)" = IEND ]
}
wait_until "$WAIT_SECONDS" "no frame 330 saved" complete_png "$WORK/menus.png"
[ "$(unlike_splash "$WORK/menus.png")" -ge 10 ] || fail "frame 330 still shows the splash"
[ "$(lit "$WORK/menus.png")" -ge 500 ] || fail "frame 330 is black"
menus_in_window() {
  window_shot "$win" "$WORK/window.png"
  convert "$WORK/window.png" -sample 50% "$WORK/window-half.png"
  [ "$(unlike_splash "$WORK/window-half.png")" -ge 10 ]
}
wait_until "$WAIT_SECONDS" "the window still shows the splash" menus_in_window
[ "$(lit "$WORK/window-half.png")" -ge 500 ] || fail "the window is black"

wmctrl -i -c "$win"
wait_exit "$game"
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS: $(cat "$WORK/game.out")"
if grep -E 'Unable to load|cannot link|no game data' "$WORK/game.out"; then
  fail "the unpacked program did not find all its data"
fi
folder="$home/data/quorvane"
for name in Config Audio Graphics; do
  [ "$(readlink "$folder/$name")" = "$(readlink -f "$root/usr/share/quorvane/$name")" ] ||
    fail "the per-user $name links to '$(readlink "$folder/$name")', not the unpacked data"
done
echo "the package unpacks, finds its data and reaches the menus"
