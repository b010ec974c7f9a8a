#!/usr/bin/env bash
set -euo pipefail
exe="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$exe" --headless --seconds 2 --data-dir "$dir/data" > "$dir/out.txt" 2>&1 || { cat "$dir/out.txt"; echo "exit code $?"; exit 1; }
# The start-up in its order, in the debug log beside the saved game; the
# terminal gets none of it.
log="$dir/data/debug.log"
test -f "$log" || { echo "no debug log written"; cat "$dir/out.txt"; exit 1; }
if grep -q -F "GameStateManager:set_state" "$dir/out.txt"; then
  echo "debug lines reached the terminal without --verbose"; cat "$dir/out.txt"; exit 1
fi
expected=("GameStateManager:set_state loading" "require scripts/core/GameWorld" "require data/config"
          "require scripts/UI/__init" "require data/TotalData" "GameStateManager:set_state login"
          "GameStateManager:set_state scene" "没有初始化 SHOW：CLandingUI" "game test !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!"
          "KeypadLayer···onNodeEvent:enter")
line=0
for e in "${expected[@]}"; do
  n=$(grep -n -F -- "$e" "$log" | head -1 | cut -d: -f1)
  if [ -z "$n" ] || [ "$n" -lt "$line" ]; then
    echo "missing or out of order: $e"; cat "$log"; exit 1
  fi
  line=$n
done
test -f "$dir/data/prefs.sqlite3" || { echo "no preference store written"; exit 1; }
python3 - "$dir/data/prefs.sqlite3" <<'PY'
import sqlite3, sys
rows = dict(sqlite3.connect(sys.argv[1]).execute("select key, value from preferences"))
for k in ("GameFirst", "BgSong"):
    assert rows.get(k) == 1, f"{k} not stored as 1: {rows}"
PY
echo "start-up ok"
