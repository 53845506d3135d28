#!/usr/bin/env bash
# Plays the headless autoplay from a fresh install on a screen of the given size with the layout
# check on: it fails when a shown control, text or bar lies under a shown banner or outside the
# screen in any state the autoplay reaches.
# Usage: run_layout_check.sh STREETLINE WIDTHxHEIGHT
set -uo pipefail
streetline=$1
size=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
out="$data/autoplay.out"

"$streetline" --headless --autoplay --layout-check --window-size "$size" --data-dir "$data/game" >"$out" 2>"$data/autoplay.log"
code=$?
if ! grep -q "^layout: sound$" "$out"; then
  echo "the layout check at $size failed (exit $code):"
  sed -n '/^layout:/,$p' "$out"
  tail -n 20 "$data/autoplay.log"
  exit 1
fi
grep -q "^\[t=[0-9.]*\] city reached$" "$out" || { echo "the autoplay never reached the city at $size"; cat "$out"; exit 1; }
exit "$code"
