#!/usr/bin/env bash
# The set-up asks for what its command needs, and nothing when all is there. Run against stand-ins
# for dpkg-query, apt-get and sudo that record what they are asked, so the check reads the
# scripts' own lists, never this machine's packages: ./scripts/play's set-up asks only for the
# packages that build and run the game, ./scripts/test's for those and the test tools.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-setup.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$WORK/bin"
# dpkg-query answers from $INSTALLED ("all" or "none"); apt-get and sudo write what they get.
cat >"$WORK/bin/dpkg-query" <<'STUB'
#!/bin/sh
[ "$INSTALLED" = all ] && printf installed
exit 0
STUB
cat >"$WORK/bin/apt-get" <<'STUB'
#!/bin/sh
echo "apt-get $*" >>"$RECORD"
STUB
cat >"$WORK/bin/sudo" <<'STUB'
#!/bin/sh
exec "$@"
STUB
chmod +x "$WORK/bin/"*

# Runs the set-up in a clean environment; what apt-get was asked to install, one per line.
asked() {
  local mode=$1 installed=$2
  : >"$WORK/record"
  env -i PATH="$WORK/bin:/usr/bin:/bin" HOME="$WORK" INSTALLED="$installed" RECORD="$WORK/record" \
    "$ROOT/scripts/setup" "$mode" >"$WORK/out" 2>&1 || fail "setup $mode failed: $(cat "$WORK/out")"
  grep '^apt-get .*install' "$WORK/record" | tr ' ' '\n' | grep -v -e '^-' -e '^apt-get$' -e '^install$' | sort || true
}

play=$(asked play none)
test=$(asked test none)
# Building and running: the compiler, CMake, the libraries and Mesa's drivers.
for p in cmake g++ make pkg-config libsdl1.2-compat-dev libsdl-image1.2-dev libsdl-mixer1.2-dev \
         libtinyxml-dev libgl-dev libgl1-mesa-dri libx11-dev libxext-dev; do
  grep -qx "$p" <<<"$play" || fail "./scripts/play does not install $p"
done
# Nothing a player does not need: no test tools.
for p in libgtest-dev googletest xvfb xauth xdotool openbox wmctrl imagemagick desktop-file-utils \
         groff-base libbenchmark-dev gnuplot-nox gnuplot python3 clang-14 valgrind; do
  ! grep -qx "$p" <<<"$play" || fail "./scripts/play installs the test tool $p"
done
# The test set-up asks for all of that and the tools.
extra=$(comm -13 <(echo "$play") <(echo "$test"))
[ -z "$(comm -23 <(echo "$play") <(echo "$test"))" ] || fail "./scripts/test lacks packages that play needs"
for p in libgtest-dev xvfb xdotool openbox wmctrl imagemagick libbenchmark-dev; do
  grep -qx "$p" <<<"$extra" || fail "./scripts/test does not install $p"
done
# The list that --list prints is the one installed.
[ "$("$ROOT/scripts/setup" --list play | sort)" = "$play" ] || fail "--list play is not what play installs"
# The commands call the set-up for their own lists.
grep -qx './scripts/setup play' "$ROOT/scripts/play" || fail "./scripts/play does not run the play set-up"
grep -qx './scripts/setup test' "$ROOT/scripts/test" || fail "./scripts/test does not run the test set-up"

# With everything present: no word and no apt-get.
for mode in play test; do
  [ -z "$(asked "$mode" all)" ] || fail "setup $mode installs although everything is present"
  [ ! -s "$WORK/record" ] || fail "setup $mode ran apt-get although everything is present"
  [ ! -s "$WORK/out" ] || fail "setup $mode said something although everything is present: $(cat "$WORK/out")"
done
echo "play installs $(wc -l <<<"$play") packages to build and run; test adds $(wc -l <<<"$extra")"
