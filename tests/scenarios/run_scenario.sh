#!/bin/sh
# run_scenario.sh STREETLINE DIR NAME: runs DIR/NAME.script (or DIR/NAME.1.script, NAME.2.script,
# ... in order, all on one data folder) through STREETLINE --headless and compares the standard
# output with DIR/NAME.expected. A run may end in a normal quit (0) or a `kill` (137). Launch flags
# for every run of the scenario (such as --ads-debug) may be given in DIR/NAME.flags.
set -u
streetline=$1
dir=$2
name=$3

work=$(mktemp -d "${TMPDIR:-/tmp}/streetline-scenario.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT INT TERM
data="$work/data"
actual="$work/actual"
: > "$actual"

if [ -f "$dir/$name.script" ]; then
    scripts="$dir/$name.script"
else
    scripts=""
    i=1
    while [ -f "$dir/$name.$i.script" ]; do
        scripts="$scripts $dir/$name.$i.script"
        i=$((i + 1))
    done
fi
if [ -z "$scripts" ]; then
    echo "no script for scenario $name in $dir" >&2
    exit 1
fi

flags=""
if [ -f "$dir/$name.flags" ]; then
    flags=$(grep -v '^#' "$dir/$name.flags")
fi

for script in $scripts; do
    # shellcheck disable=SC2086 # the flags are words
    "$streetline" --headless $flags --script "$script" --data-dir "$data" >> "$actual" 2>> "$work/stderr"
    code=$?
    if [ "$code" -ne 0 ] && [ "$code" -ne 137 ]; then
        echo "$script ended with exit code $code; its log:" >&2
        cat "$work/stderr" >&2
        exit 1
    fi
done

if ! diff -u "$dir/$name.expected" "$actual"; then
    echo "scenario $name: the output differs from $name.expected (above)" >&2
    exit 1
fi
