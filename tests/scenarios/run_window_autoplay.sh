#!/usr/bin/env bash
# Plays the autoplay in a window under a virtual display (Xvfb) on a fresh data folder, through
# window events only, up to mission 1 (the whole play draws for a quarter of an hour in software),
# and checks that it ends with exit 0 after finding and passing mission 1, with a picture saved for
# each milestone. The frames step 1/15 s of game time each, as drawing on a virtual display is slow. Skipped (exit 77) when Xvfb is not installed.
# Usage: run_window_autoplay.sh STREETLINE
set -uo pipefail
streetline=$1
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed; skipped"; exit 77; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
out="$data/autoplay.out"

SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" xvfb-run -a -s "-screen 0 1280x720x24" \
  "$streetline" --autoplay --stop-after "mission 1 continued" --fps 15 --data-dir "$data/game" --shots "$data/shots" >"$out" 2>"$data/autoplay.log"
code=$?
status=0
if [ "$code" -ne 0 ]; then
  echo "streetline --autoplay in the window exited with $code"
  tail -n 20 "$data/autoplay.log"
  status=1
fi
grep -q "in the window" "$data/autoplay.log" || { echo "the autoplay did not play in the window"; status=1; }
expect() {  # a milestone line that was reached, not skipped, with its picture
  local line
  line=$(grep -Em1 "^\[t=[0-9]+\.[0-9]\] $1\$" "$out") || { echo "missing milestone: $1"; status=1; return; }
  local name=${line#* }
  name=${name//[^[:alnum:]]/-}
  ls "$data/shots/"*"-$name.png" >/dev/null 2>&1 || { echo "missing picture of: $1"; status=1; }
}
expect "menu reached"
expect "city reached"
expect "mission 1 started"
expect "fired with the on-screen button"
expect "mission 1 passed"
expect "purchase message closed"
grep -q "^summary:" "$out" || { echo "missing summary"; status=1; }
[ "$status" -eq 0 ] || { echo "--- output"; cat "$out"; }
exit $status
