#!/usr/bin/env bash
# The web build's tests, as ./scripts/test runs them (after the desktop build, whose replay
# program draws the pictures the browser's are compared with):
#   1. the unit tests that apply to the browser, as WebAssembly under node;
#   2. the three replays played from the page in headless Chromium, against their expected
#      summaries and the desktop's pictures;
#   3. a player's touch journey on a phone-sized page, with real touch events;
#   4. the game started offline from its service worker's copy;
#   5. the browser's own faults for the saved files: storage full or cleared, two tabs, a
#      reload in the middle of a save, hostile saved files.
# Installs what is missing (scripts/setup-web --test) and builds (scripts/web) first. The
# tests' pictures and logs go to build-web-cmake/web-output/.
#   tests/web/run.sh [unit|replays|touch|offline|storage ...]   only the named parts
set -euo pipefail
cd "$(dirname "$0")/../.."
started=$(date +%s)
parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=(unit replays touch offline storage)

./scripts/setup-web --test
./scripts/web
export NODE_PATH="$(pwd)/build-web-deps/npm/node_modules"
export OUT="$(pwd)/build-web-cmake/web-output"
mkdir -p "$OUT"

failed=()
run() {
  local name=$1
  shift
  local t0=$(date +%s)
  echo "== web: $name"
  if "$@"; then
    echo "== web: $name passed ($(( $(date +%s) - t0 )) s)"
  else
    echo "== web: $name FAILED ($(( $(date +%s) - t0 )) s)"
    failed+=("$name")
  fi
}

for part in "${parts[@]}"; do
  case $part in
    unit)
      # A full disk made by a file-size limit has no browser counterpart (the browser's full
      # storage is a test of its own, in storage), nor has the desktop's launch of a browser
      # program (the page's links are tested in touch).
      run unit env QUORVANE_SOURCE_TREE="$(pwd)" QUORVANE_APP_DIR=/tmp/unit-app/ \
        node --no-experimental-fetch build-web-cmake/unit/web_unit_tests.js --gtest_brief=1 \
        --gtest_filter=-ProgressTest.ANewCampaignStartsFreshWhenTheOldSaveCannotBeCleared:BrowserTest.* ;;
    replays) run replays node tests/web/test_replays.js ;;
    touch) run touch node tests/web/test_touch.js ;;
    offline) run offline node tests/web/test_offline.js ;;
    storage) run storage node tests/web/test_storage.js ;;
    *) echo "unknown part $part" >&2; exit 2 ;;
  esac
done

echo "web tests: $(( ${#parts[@]} - ${#failed[@]} )) passed, ${#failed[@]} failed, in $(( $(date +%s) - started )) s"
[ ${#failed[@]} -eq 0 ]
