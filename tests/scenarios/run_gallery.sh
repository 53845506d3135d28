#!/usr/bin/env bash
# Renders the screenshot gallery offscreen (SDL's offscreen driver, no display needed) from a
# fresh install up to the city, at one window size, with the layout check on. Passes when the
# layout is sound and every milestone of the way has its picture, named after it, at the
# window's size. The pictures go into a temporary folder that is removed afterwards.
# Usage: run_gallery.sh STREETLINE WIDTHxHEIGHT
set -uo pipefail
streetline=$1
size=$2
width=${size%x*}
height=${size#*x}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
out="$data/autoplay.out"

# The software OpenGL driver keeps allocations until the process ends, which a sanitizer build's
# leak checker cannot tell from the game's (the window's own tests run without it too).
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "$streetline" --autoplay --layout-check --stop-after "city reached" --window-size "$size" \
  --shots "$data/shots" --data-dir "$data/game" >"$out" 2>"$data/autoplay.log"
code=$?
status=0
if grep -q "running headless" "$data/autoplay.log"; then
  echo "no offscreen window could open:"; cat "$data/autoplay.log"; exit 1
fi
if ! grep -q "^layout: sound$" "$out"; then
  echo "the layout check at $size failed (exit $code):"; sed -n '/^layout:/,$p' "$out"; status=1
fi
# A big-endian 32-bit number at a byte offset of a file.
be32() { od -An -tu1 -j "$2" -N4 "$1" | awk '{ print (($1 * 256 + $2) * 256 + $3) * 256 + $4 }'; }
n=0
for milestone in "splash shown" "privacy shown" "daily reward shown" "menu reached" "profile shown" \
                 "car selection shown" "loading screen shown" "city reached"; do
  n=$((n + 1))
  name=$(echo "$milestone" | tr ' ' '-')
  file=$(ls "$data/shots" 2>/dev/null | grep -E "^[0-9]{2}-$name\.png$" | head -n 1)
  if [ -z "$file" ]; then echo "no picture for '$milestone'"; status=1; continue; fi
  path="$data/shots/$file"
  if [ "$(od -An -c -j1 -N3 "$path" | tr -d ' ')" != "PNG" ]; then echo "$file is not a PNG"; status=1; continue; fi
  w=$(be32 "$path" 16); h=$(be32 "$path" 20)
  if [ "$w" != "$width" ] || [ "$h" != "$height" ]; then echo "$file is ${w}x${h}, not $size"; status=1; fi
done
[ "$status" -eq 0 ] || { echo "--- pictures"; ls "$data/shots"; echo "--- output"; cat "$out"; tail -n 20 "$data/autoplay.log"; }
exit $status
