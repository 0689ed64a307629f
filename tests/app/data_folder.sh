#!/usr/bin/env bash
# shopclient refuses to start, with exit status 2 and the folder and reason on stderr, when its
# data folder (--data-dir or SHOP_DATA_DIR) cannot be used; a missing one is created.
# Usage: data_folder.sh CLIENT WORK_DIR
set -uo pipefail
client=$1 work=$2
rm -rf "$work"
mkdir -p "$work/readonly"
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
printf 'x' >"$work/file"
: >"$work/empty.script"
chmod 0555 "$work/readonly"
# Permission bits do not stop root; a kernel folder does.
readonly_dir="$work/readonly"
[ "$(id -u)" -eq 0 ] && readonly_dir=/sys
failures=0
# expect NAME STATUS STDERR-TEXT -- COMMAND...
expect() {
  local name=$1 status=$2 text=$3
  shift 4
  local err rc
  err=$("$@" --script "$work/empty.script" 2>&1 >/dev/null)
  rc=$?
  if [ "$rc" -ne "$status" ] || ! grep -qF -- "$text" <<<"$err"; then
    printf '%s: exit %d, wanted %d and "%s"; stderr:\n%s\n' "$name" "$rc" "$status" "$text" "$err"
    failures=$((failures + 1))
  fi
}
expect "a file" 2 "shopclient: cannot use the data folder $work/file: it is not a folder" -- \
  "$client" --data-dir "$work/file"
expect "under a file" 2 "shopclient: cannot use the data folder $work/file/data: it cannot be created" -- \
  "$client" --data-dir "$work/file/data"
expect "read-only" 2 "shopclient: cannot use the data folder $readonly_dir: it cannot be written" -- \
  "$client" --data-dir "$readonly_dir"
expect "a file from the environment" 2 "shopclient: cannot use the data folder $work/file: it is not a folder" -- \
  env SHOP_DATA_DIR="$work/file" "$client"
expect "missing, created" 0 "" -- "$client" --data-dir "$work/new/data"
[ -d "$work/new/data" ] || { echo "missing folder was not created"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ]
