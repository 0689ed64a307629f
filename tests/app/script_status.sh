#!/usr/bin/env bash
# A script's exit status says whether its commands ran: 0 when every line ran (notes such as an
# ignored tap are no failures), 1 with the failed lines named when some failed, 2 when the script
# cannot be read (missing, or a folder). A leading byte-order mark and comments after a command
# are read as a person means them.
# Usage: script_status.sh CLIENT WORK_DIR
set -uo pipefail
client=$1 work=$2
rm -rf "$work"
mkdir -p "$work/folder.script"
trap 'rm -rf "$work"' EXIT
failures=0 runs=0
# expect NAME STATUS TEXT SCRIPT-FILE: run in a fresh data folder (from the guide pages), the
# script ends with STATUS and its output holds TEXT.
expect() {
  local name=$1 status=$2 text=$3 script=$4 out rc
  runs=$((runs + 1))
  out=$("$client" --script "$script" --data-dir "$work/data$runs" 2>&1)
  rc=$?
  if [ "$rc" -ne "$status" ] || ! grep -qF -- "$text" <<<"$out"; then
    printf '%s: exit %d, wanted %d and "%s"; output:\n%s\n' "$name" "$rc" "$status" "$text" "$out"
    failures=$((failures + 1))
  fi
}
printf '\xef\xbb\xbfswipe left                # the second guide page\nswipe left   # the login screen\n' >"$work/good.script"
expect "a byte-order mark and comments" 0 "Screen: LoginVC" "$work/good.script"
printf 'swipe left\nfly away\n# a comment\ntap 没有这个\nwait 0x10\noutline\n' >"$work/bad.script"
expect "failed lines" 1 "! 3 of 6 lines failed: lines 2, 4 and 5." "$work/bad.script"
expect "a folder" 2 "cannot read the script $work/folder.script: it is a folder" "$work/folder.script"
expect "a missing file" 2 "cannot read the script $work/none.script" "$work/none.script"
if grep -q $'\xef\xbb\xbf' <<<"$("$client" --script "$work/good.script" --data-dir "$work/data-mark" 2>&1)"; then
  echo "the byte-order mark was echoed"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ]
