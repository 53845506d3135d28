#!/usr/bin/env bash
# Plays the headless autoplay on a fresh data folder and checks that it ends with exit 0 after
# reaching the menu, the city and at least one mission, that no milestone was skipped (the play
# runs on the game's own clock, so a skip is a fault, not chance), and that it prints its summary.
# Usage: run_autoplay.sh STREETLINE
set -uo pipefail
streetline=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
out="$data/autoplay.out"

"$streetline" --headless --autoplay --data-dir "$data/game" >"$out" 2>"$data/autoplay.log"
code=$?
status=0
if [ "$code" -ne 0 ]; then
  echo "streetline --autoplay exited with $code"
  tail -n 20 "$data/autoplay.log"
  status=1
fi
expect() {  # a milestone line that was reached, not skipped
  if ! grep -Eq "^\[t=[0-9]+\.[0-9]\] $1\$" "$out"; then
    echo "missing milestone: $1"
    status=1
  fi
}
expect "menu reached"
expect "city reached"
expect "mission [1-5] started"
if grep -q "(skipped: " "$out"; then
  echo "skipped milestones:"
  grep "(skipped: " "$out"
  status=1
fi
grep -q "^summary:" "$out" || { echo "missing summary"; status=1; }
[ "$status" -eq 0 ] || { echo "--- output"; cat "$out"; }
exit $status
