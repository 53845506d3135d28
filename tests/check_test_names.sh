#!/usr/bin/env bash
# Checks the suite's own test names: no parameter bytes, no bare case numbers (every parameterised
# suite names its cases), so that names stay the same between builds.
# Usage: check_test_names.sh CTEST BUILD_DIR
set -uo pipefail
names=$(cd "$2" && "$1" -N) || { echo "ctest -N failed"; exit 1; }
bad=$(printf '%s\n' "$names" | grep -E 'Test +#[0-9]+: ' | grep -E 'GetParam|byte object|/[0-9]+$')
if [ -n "$bad" ]; then
  echo "test names with parameter values or without case names:"
  printf '%s\n' "$bad"
  exit 1
fi
echo "$(printf '%s\n' "$names" | grep -cE 'Test +#[0-9]+: ') test names checked"
