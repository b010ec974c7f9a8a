#!/usr/bin/env bash
# Plays the star board headless through console scripts and checks the
# answers of "windows" and "pref" (and a few lines of the debug log).
set -uo pipefail
exe="$1"
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
# A player past the tutorial, whose overlay would stand over the hub the board leaves to.
/usr/bin/python3 "$here/past_tutorial.py" "$dir/d"

# Every cell of the board, bottom rows first, as taps on the screen (the HUD
# draws the board at 0.9 from (16, 4)), left out where the continue prompt's
# quit button lies; each tap waits for a removal to settle.
taps() {
  for pass in $(seq "$1"); do
    for r in $(seq 10); do for c in $(seq 10); do
      x=$(( 16 + (9 * (70 + 64 * (c - 1))) / 10 )); y=$(( 4 + (9 * (64 + 64 * (r - 1))) / 10 ))
      [ "$r" -eq 3 ] && [ "$c" -ge 6 ] && [ "$c" -le 8 ] && continue
      printf 'touch %d %d\nwait 0.8\n' "$x" "$y"
    done; done
  done
}
run() {  # script file, answers file
  "$exe" --board --headless --seed 11 --data-dir "$dir/d" --script "$1" > "$2" 2>> err.txt
  local rc=$?
  [ $rc -eq 0 ] || { echo "script $1: exit $rc"; cat "$2"; tail -30 "$dir/d/debug.log"; exit 1; }
}
want() {  # answers file, answer
  grep -qxF -- "$2" "$1" || { echo "missing answer: $2"; cat "$1"; exit 1; }
}

{
  echo "wait 0.2"; echo "windows"; echo "pref StarTips"; echo "pref StarMoney"
  echo "tap mainUI Button_new"; echo "wait 1.2"; echo "windows"; echo "pref StarTips"
  taps 12
  echo "windows"; echo "pref StarTips"; echo "pref StarHighScore"
  echo "tap mbad bad_Button_Catch"; echo "wait 4"; echo "windows"; echo "pref StarMoney"
  taps 12
  echo "windows"
  echo "tap mbad bad_Button_Clear"; echo "wait 1"; echo "windows"; echo "pref StarLastGame"; echo "quit"
} > play.script
run play.script play.txt
grep -v '^ok touch\|^ok wait' play.txt > answers.txt
want answers.txt "ok windows Game mainUI"
want answers.txt "ok pref StarTips = 0"
want answers.txt "ok pref StarMoney = 10"
want answers.txt "ok windows Game"
want answers.txt "ok pref StarTips = 1"
want answers.txt "ok pref StarTips = 3"
want answers.txt "ok windows Game mbad"
want answers.txt "ok pref StarMoney = 5"
[ "$(grep -c '^ok windows Game mbad$' answers.txt)" -eq 2 ] || { echo "the prompt did not come twice"; cat answers.txt; exit 1; }
# Leaving: the HUD hides and the hub is asked for; the board is saved.
grep -qE '^ok windows (\(none\)|Menu)$' answers.txt || { echo "the board did not leave"; cat answers.txt; exit 1; }
grep -qE '^ok pref StarLastGame = \{"levels":[0-9]+,"map":\[\[' answers.txt || { echo "no saved board"; cat answers.txt; exit 1; }
grep -q "began," d/debug.log && grep -q ">>>>>>>>>>>>>>>>>isOver" d/debug.log || { echo "no board play in the log"; exit 1; }

# A second run restores the saved, finished board: its level ends again at once, without a second bonus.
saved=$(grep '^ok pref StarLastGame' answers.txt)
printf 'wait 0.2\nwindows\ntap mainUI Button_continue\nwait 4.5\nwindows\npref StarLastGame\nquit\n' > restore.script
: > err.txt
run restore.script restore.txt
want restore.txt "ok windows Game mainUI"
want restore.txt "ok windows Game mbad"
want restore.txt "$saved"
grep -q "no second end bonus" d/debug.log || { echo "the restored board's bonus was not held back"; tail -20 d/debug.log; exit 1; }
echo "board ok"
