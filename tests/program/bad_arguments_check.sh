#!/usr/bin/env bash
# Unknown flags, unknown settings and a malformed settings file end with code 2 and a message.
set -uo pipefail
exe="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
expect2() {
  local what="$1"; shift
  "$@" > "$dir/out.txt" 2>&1; rc=$?
  if [ $rc -ne 2 ]; then echo "$what: exit $rc, expected 2"; cat "$dir/out.txt"; exit 1; fi
  if ! grep -q . "$dir/out.txt"; then echo "$what: no message"; exit 1; fi
}
expect2 "unknown flag" "$exe" --headless --no-such-flag
expect2 "unknown setting" "$exe" --headless --seconds 0 --data-dir "$dir/d" --set no_such_setting=1
expect2 "bad setting value" "$exe" --headless --seconds 0 --data-dir "$dir/d" --set http_timeout=soon
mkdir -p "$dir/cfg/dorivuraver"
echo '{"log_server": ' > "$dir/cfg/dorivuraver/settings.json"
XDG_CONFIG_HOME="$dir/cfg" "$exe" --headless --seconds 0 --data-dir "$dir/d" > "$dir/out.txt" 2>&1; rc=$?
[ $rc -eq 2 ] || { echo "malformed settings file: exit $rc"; cat "$dir/out.txt"; exit 1; }
grep -q "settings.json" "$dir/out.txt" || { echo "message does not name the file"; cat "$dir/out.txt"; exit 1; }
"$exe" --help > "$dir/out.txt" 2>&1 || { echo "--help failed"; exit 1; }
grep -q "log_server" "$dir/out.txt" || { echo "--help does not list the settings"; exit 1; }
echo '{"boolChina": false}' > "$dir/cfg/dorivuraver/settings.json"
XDG_CONFIG_HOME="$dir/cfg" "$exe" --headless --seconds 0 --data-dir "$dir/d" > "$dir/out.txt" 2>&1 || { echo "valid settings file refused"; cat "$dir/out.txt"; exit 1; }
echo "arguments ok"
