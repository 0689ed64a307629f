#!/usr/bin/env bash
# shopclient refuses to start, with exit status 2 and the folder and reason on stderr, when its
# data folder (--data-dir or SHOP_DATA_DIR) cannot be used; a missing one is created. A setting
# it cannot use is refused the same way, naming the setting and the value. The settings it
# prints show the data folder in use, SHOP_BASE_URL as the back end, and each on one line. A
# settings store that cannot be written at start keeps the session, sign-in included, in memory.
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
expect "a bad number" 2 'shopclient: SHOP_MAX_ANSWER_BYTES="abc" is not a whole number from 1 to' -- \
  env SHOP_MAX_ANSWER_BYTES=abc "$client" --data-dir "$work/new/data"
expect "a bad back end" 2 'shopclient: SHOP_BASE_URL="ftp://x/index.php" is not an http:// or https:// address' -- \
  env SHOP_BASE_URL=ftp://x/index.php "$client" --data-dir "$work/new/data"
# Each address is checked as the base address is; a slash after /index.php is refused on both roads.
expect "a slash after the base address" 2 'shopclient: SHOP_BASE_URL="http://x/index.php/" is not an http:// or' -- \
  env SHOP_BASE_URL=http://x/index.php/ "$client" --data-dir "$work/new/data"
expect "a slash after the --backend address" 2 'shopclient: --backend takes an http:// or https:// address ending in' -- \
  "$client" --data-dir "$work/new/data" --backend http://x/index.php/
expect "a bad prepay address" 2 \
  'shopclient: SHOP_WECHAT_PREPAY_URL="ftp://x/pay" is not an http:// or https:// address' -- \
  env SHOP_WECHAT_PREPAY_URL=ftp://x/pay "$client" --data-dir "$work/new/data"
expect "an address as the web host" 2 'shopclient: SHOP_WEB_HOST="http://x" is not a host name with an optional port' -- \
  env SHOP_WEB_HOST=http://x "$client" --data-dir "$work/new/data"
expect "a missing resource folder" 2 \
  "shopclient: SHOP_RESOURCE_DIR=\"$work/missing\" is not a folder: it does not exist" -- \
  env SHOP_RESOURCE_DIR="$work/missing" "$client" --data-dir "$work/new/data"
expect "a file as the resource folder" 2 "shopclient: SHOP_RESOURCE_DIR=\"$work/file\" is not a folder" -- \
  env SHOP_RESOURCE_DIR="$work/file" "$client" --data-dir "$work/new/data"
expect "an empty --data-dir" 2 "shopclient: --data-dir needs a folder, not an empty value" -- "$client" --data-dir ""
expect "no folder to default to" 2 \
  "shopclient: no data folder: neither XDG_DATA_HOME nor HOME is set; give one with --data-dir or SHOP_DATA_DIR" -- \
  env -u HOME -u XDG_DATA_HOME SHOP_DATA_DIR= "$client"

# The printed settings: run with no input, so it quits at once. The default data folder follows
# XDG_DATA_HOME, then HOME; a built-in value is marked, an empty one is unset.
mkdir -p "$work/home"
printed() {
  local out want
  out=$("$@" --script "$work/empty.script" 2>&1)
  for want in "${wants[@]}"; do
    grep -qxF -- "$want" <<<"$out" || { printf 'printed settings lack "%s":\n%s\n' "$want" "$out"; failures=$((failures + 1)); }
  done
}
wants=("  data folder: $work/home/.local/share/shopclient (default)" "  back end: http://127.0.0.1:9/index.php"
  '  service phone: 400\nback end: x' "  web host: 127.0.0.1:8080 (default)" "  resource folder: (none)")
printed env -u XDG_DATA_HOME HOME="$work/home" SHOP_BASE_URL=http://127.0.0.1:9/index.php \
  SHOP_SERVICE_PHONE=$'400\nback end: x' SHOP_RESOURCE_DIR= SHOP_WEB_HOST= "$client"
wants=("  data folder: $work/xdg/shopclient (default)" "  back end: http://127.0.0.1:9/index.php"
  "  web host: shop.example.test")
printed env XDG_DATA_HOME="$work/xdg" HOME="$work/home" SHOP_WEB_HOST=shop.example.test \
  "$client" --backend http://127.0.0.1:9/index.php
wants=("  data folder: $work/home/.local/share/shopclient (default)")
printed env XDG_DATA_HOME=relative HOME="$work/home" "$client" --backend http://127.0.0.1:9/index.php
out=$(env HOME="$work/home" SHOP_BASE_URL=http://127.0.0.1:9/index.php "$client" --script "$work/empty.script" 2>&1)
if grep -q "Demo back end" <<<"$out" || [ "$(grep -c '^  back end:' <<<"$out")" -ne 1 ]; then
  printf 'SHOP_BASE_URL was not the only back end:\n%s\n' "$out"
  failures=$((failures + 1))
fi
# A store that cannot be written at start (every file write refused, as on a full disk) runs the
# session in memory: the stored sign-in is refreshed and used, and stderr says so once. Output goes
# through a pipe, as a file would refuse it too.
printf '%s\n' 'swipe left' 'swipe left' 'type userNameTextField 13800138000' 'type passwordTextField demo123456' \
  'tap sendMessageBtn' 'type messageCodeTextField 1234' 'tap login:' >"$work/sign-in.script"
printf 'tab 我的\n' >"$work/mine.script"
"$client" --data-dir "$work/signed" --script "$work/sign-in.script" >/dev/null 2>&1
out=$( (trap '' XFSZ; ulimit -f 0; exec "$client" --data-dir "$work/signed" --script "$work/mine.script") 2>&1 | cat)
if [ "$(grep -c 'defaults.sqlite cannot be written (.*); changes last until shopclient quits$' <<<"$out")" -ne 1 ] ||
  grep -q '请重新登录' <<<"$out" || ! grep -q '^Screen: MineVC "个人中心"' <<<"$out"; then
  printf 'a store unwritable at start did not keep the session signed in:\n%s\n' "$out"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ]
