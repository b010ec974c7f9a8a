#!/usr/bin/env bash
# Photographs the screens before a battle under Xvfb (through desktop_run.py's
# screens mode). Until the level tables hold level 1 there is nothing to brief:
# the test is skipped (77).
set -uo pipefail
exe="$1"; py="$2"; here="$3"; xvfb="$4"; work="$5"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'play 1\nquit\n' > "$dir/probe.script"
out=$("$exe" --headless --data-dir "$dir/d" --script "$dir/probe.script" 2>/dev/null)
case "$out" in
  *"error: play: the game has no level"*) echo "skipped: the level tables hold no level 1 yet"; exit 77 ;;
esac
exec "$py" "$here/desktop_run.py" --program "$exe" --work "$work" --mode screens --xvfb-run "$xvfb" \
  --script "$here/desktop_prebattle.script"
