#!/usr/bin/env bash
set -uo pipefail
exe="$1"; here="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
# A player past the tutorial, whose overlay would stand over the hub the script taps.
/usr/bin/python3 "$here/past_tutorial.py" "$dir/d"
"$exe" --headless --data-dir "$dir/d" --script "$here/console_ok.script" > out.txt 2> err.txt
rc=$?
[ $rc -eq 0 ] || { echo "script exit $rc"; cat out.txt err.txt; exit 1; }
# The landing screen stays marked shown; the hub is shown from the end of the main loading on.
want=("ok state scene frame 0 time 0.00" "ok wait 1.5 (time 1.50)" "ok touch 568 320"
      "ok drag 100 100 400 300 0.5" "ok key back" "ok key menu" "ok pref GameFirst = 1" "ok pref Money = 3000"
      "ok screenshot shot.png skipped" "ok show CPromptBox" "ok windows CLandingUI Menu CPromptBox"
      "ok tap CPromptBox Button_25 at" "ok show buyView" "ok windows CLandingUI Menu buyView"
      "ok tap buyView Button_Left at" "ok windows CLandingUI Menu" "ok state scene frame 360 time 6.00" "ok quit")
for w in "${want[@]}"; do grep -qF -- "$w" out.txt || { echo "missing answer: $w"; cat out.txt; exit 1; }; done
[ "$(wc -l < out.txt)" -eq 22 ] || { echo "quit must end the script"; cat out.txt; exit 1; }
grep -q "BACK clicked!+" "$dir/d/debug.log" || { echo "the back key did not reach the key layer"; exit 1; }
# An error line (unknown command, bad argument, unsafe file) ends the run with 1 and changes nothing after it.
for bad in "fly 1 2" "wait soon" "touch 99999 1" "screenshot ../../x.png" "pref"; do
  printf 'state\n%s\nstate\n' "$bad" > bad.script
  "$exe" --headless --data-dir "$dir/d" --script bad.script > out.txt 2>/dev/null
  rc=$?
  [ $rc -eq 1 ] || { echo "'$bad': exit $rc, expected 1"; cat out.txt; exit 1; }
  [ "$(grep -c '^error' out.txt)" -eq 1 ] && [ "$(wc -l < out.txt)" -eq 2 ] || { echo "'$bad': answers"; cat out.txt; exit 1; }
done
echo "console ok"
