#!/usr/bin/env bash
# Runs the headless autoplay and a console script with ads and analytics several times each, every
# run on a fresh data folder with the same flags, and checks that the standard output and the
# analytics event file come out byte for byte the same every time.
# Usage: run_repeat.sh STREETLINE SCRIPT RUNS
set -uo pipefail
streetline=$1
script=$2
runs=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/streetline-repeat.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT INT TERM
# A fixed calendar start and a coarse headless clock: the same moments in every run, and quick.
flags=(--headless --seed 7 --fps 20 --clock-start 1735732800)

status=0
compare() {  # KIND RUN: this run's output and events against the first run's
  local kind=$1 run=$2
  for file in out events.jsonl; do
    if ! cmp -s "$work/$kind.1.$file" "$work/$kind.$run.$file"; then
      echo "$kind run $run: $file differs from run 1"
      diff "$work/$kind.1.$file" "$work/$kind.$run.$file" | head -n 20
      status=1
    fi
  done
}
play() {  # KIND RUN ARGS...: one run, its output and event file kept
  local kind=$1 run=$2
  shift 2
  local data="$work/$kind.$run.data"
  "$streetline" "${flags[@]}" "$@" --data-dir "$data" >"$work/$kind.$run.out" 2>"$work/$kind.$run.log"
  local code=$?
  if [ "$code" -ne 0 ]; then
    echo "$kind run $run ended with exit code $code"
    tail -n 20 "$work/$kind.$run.log"
    status=1
  fi
  cp "$data/analytics_events.jsonl" "$work/$kind.$run.events.jsonl" 2>/dev/null || : >"$work/$kind.$run.events.jsonl"
}

for run in $(seq 1 "$runs"); do
  play autoplay "$run" --autoplay &
  play script "$run" --script "$script" &
  wait
  if [ "$run" -gt 1 ]; then
    compare autoplay "$run"
    compare script "$run"
  fi
done
# The runs must have shown something worth comparing: revenue reports reached analytics.
for kind in autoplay script; do
  grep -q '"Game_Started"' "$work/$kind.1.events.jsonl" || { echo "$kind: no Game_Started event"; status=1; }
  grep -q 'adValue' "$work/$kind.1.events.jsonl" || { echo "$kind: no ad revenue event"; status=1; }
done
[ "$status" -eq 0 ] && echo "$runs runs each of the autoplay and $(basename "$script"): outputs and event files identical"
exit $status
