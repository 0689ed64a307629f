#!/usr/bin/env bash
# Runs the README's terminal walks (its code blocks of "> " commands) in order, in one fresh data
# folder, against the demo back end; fails when shopclient fails or a command is refused ("! ").
# Usage: readme_walks.sh CLIENT README DATA_DIR
set -euo pipefail
client=$1 readme=$2 data=$3
rm -rf "$data"
mkdir -p "$data/app"
trap 'rm -rf "$data"' EXIT
awk -v dir="$data" '
  /^```/ { inblock = !inblock; if (inblock) { count++; file = dir "/walk" count ".script" } next }
  inblock && /^> / { line = substr($0, 3); sub(/[ \t]+#.*$/, "", line); print line > file }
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
