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
# Flags and settings out of their ranges, and files that are no files.
mkfifo "$dir/fifo"
for args in "--seconds nan" "--seconds -1" "--seconds 1.7e17" "--seconds 1e400" "--seed -1" \
            "--seed 18446744073709551615" "--window 100x100junk" "--window 0x640" "--set http_timeout=-5" \
            "--set http_timeout=nan" "--set http_timeout=1e400" "--set http_timeout=0" \
            "--set http_connect_timeout=0" "--set game_server_port=-1" \
            "--set game_server_port=18446744073709551615" "--script /dev/zero" "--script $dir/fifo" \
            "--script $dir"; do
  # shellcheck disable=SC2086
  expect2 "$args" timeout 20 "$exe" --headless --seconds 0 --data-dir "$dir/d" $args
done
# Numbers are decimal; a flag given empty is refused, not ignored (an empty
# --seconds would run without end).
for args in "--seconds 0x1p3" "--set http_timeout=0x10" "--seed 01" "--window 0640x480"; do
  # shellcheck disable=SC2086
  expect2 "$args" timeout 20 "$exe" --headless --seconds 0 --data-dir "$dir/d" $args
done
expect2 "--seconds ''" timeout 20 "$exe" --headless --data-dir "$dir/d" --seconds ""
expect2 "--seed ''" timeout 20 "$exe" --headless --data-dir "$dir/d" --seconds 0 --seed ""
grep -q -- "--seed: not a whole number in decimal digits: ''" "$dir/out.txt" || { echo "--seed '': message"; cat "$dir/out.txt"; exit 1; }
cfg="$dir/cfg/dorivuraver/settings.json"
settings_fault() {
  local what="$1" said="$2"
  XDG_CONFIG_HOME="$dir/cfg" timeout 20 "$exe" --headless --seconds 0 --data-dir "$dir/d" > "$dir/out.txt" 2>&1; rc=$?
  [ $rc -eq 2 ] || { echo "settings file $what: exit $rc, expected 2"; cat "$dir/out.txt"; exit 1; }
  grep -q "settings.json: .*$said" "$dir/out.txt" || { echo "settings file $what: no clear message"; cat "$dir/out.txt"; exit 1; }
}
rm -f "$cfg"; ln -s /dev/zero "$cfg"; settings_fault "linked to /dev/zero" "is a device"
rm -f "$cfg"; ln -s "$cfg" "$cfg"; settings_fault "a symlink loop" "cannot be reached"
rm -f "$cfg"; mkdir "$cfg"; settings_fault "a folder" "is a folder"
rmdir "$cfg"; echo '{"http_timeout": -5}' > "$cfg"; settings_fault "with a time-out of -5" "http_timeout"
# A settings folder that cannot be searched, for a user other than root.
echo '{}' > "$cfg"
mkdir -p "$dir/d2"
chmod 000 "$dir/cfg/dorivuraver"
as_user=()
[ "$(id -u)" -eq 0 ] && { chown -R 65534:65534 "$dir/d2"; as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups); }
# Run as another user, the program must be reachable by that user (a build
# below a private folder is not): then this case cannot be shown here.
if [ ${#as_user[@]} -gt 0 ] && ! "${as_user[@]}" test -x "$exe"; then
    echo "unsearchable settings folder: skipped, $exe cannot be run as another user"
    chmod 755 "$dir/cfg/dorivuraver"
else
    XDG_CONFIG_HOME="$dir/cfg" "${as_user[@]}" timeout 20 "$exe" --headless --seconds 0 --data-dir "$dir/d2" > "$dir/out.txt" 2>&1; rc=$?
    chmod 755 "$dir/cfg/dorivuraver"
    [ $rc -eq 2 ] || { echo "unsearchable settings folder: exit $rc, expected 2"; cat "$dir/out.txt"; exit 1; }
    grep -q "settings.json: cannot be reached: Permission denied" "$dir/out.txt" || { echo "unsearchable settings folder: message"; cat "$dir/out.txt"; exit 1; }
fi
"$exe" --help > "$dir/out.txt" 2>&1 || { echo "--help failed"; exit 1; }
grep -q "log_server" "$dir/out.txt" || { echo "--help does not list the settings"; exit 1; }
echo '{"boolChina": false}' > "$dir/cfg/dorivuraver/settings.json"
XDG_CONFIG_HOME="$dir/cfg" "$exe" --headless --seconds 0 --data-dir "$dir/d" > "$dir/out.txt" 2>&1 || { echo "valid settings file refused"; cat "$dir/out.txt"; exit 1; }
echo "arguments ok"
