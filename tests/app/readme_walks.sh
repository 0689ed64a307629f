#!/usr/bin/env bash
# Runs the README's terminal walks (its code blocks without a language: commands with comments) in
# order, in one fresh data folder, against the demo back end; fails when shopclient fails (a
# command of the walk failed) or prints a "! " line (a note too).
# Usage: readme_walks.sh CLIENT README DATA_DIR
set -euo pipefail
client=$1 readme=$2 data=$3
rm -rf "$data"
mkdir -p "$data/app"
trap 'rm -rf "$data"' EXIT
# A walk is a code block without a language; its lines are copied as they are, comments and all.
awk -v dir="$data" '
  /^```/ { if (!inblock && $0 == "```") { walk = 1; count++; file = dir "/walk" count ".script" } else walk = 0
           inblock = !inblock; next }
  inblock && walk { print > file }
' "$readme"
walks=0
for script in $(ls "$data"/walk*.script | sort -V); do
  walks=$((walks + 1))
  if ! out=$("$client" --script "$script" --data-dir "$data/app" 2>&1); then
    printf '%s\n%s failed\n' "$out" "$script"
    exit 1
  fi
  if grep -q '^! ' <<<"$out"; then
    printf '%s\n%s: refused commands:\n' "$out" "$script"
    grep '^! ' <<<"$out"
    exit 1
  fi
done
echo "$walks walks ran"
[ "$walks" -gt 0 ]
