# desktop_test.sh case "openfolder": a folder of the office's PKD workbooks
# opened from the button at the status line's end through its menu and the
# real folder dialog; the edition switch shows the folder's editions and the
# last search runs in PKD 2025; the next start opens the folder again, and
# once the folder is gone, the start shows the built-in classifications and
# says so in the status line.
fixtures="$(cd "$(dirname "$0")/../fixtures" && pwd)"
mkdir -p "Pobrane PKD"
cp "$fixtures/office-xls/"*.xls "Pobrane PKD/"
export XDG_CACHE_HOME=$WORK/cache
write_ini '[FormMain]' 'Top=100' 'Left=100' 'Width=672' 'Height=343' 'State=normal'
start
read -r cx cy cw ch <<<"$(client)"
status="$((cw - 120))x31+$cx+$((cy + ch - 31))"
switch="$((232 - 6))x30+$((cx + cw - 232))+$((cy + 89 + 5))"
xdotool type --delay 30 "62.01.Z"
xdotool key Return
sleep 0.6
shot before
crop before "$status" status-before.png
crop before "$switch" switch-before.png
# The button stands before the size grip at the status line's end.
click_at $((cx + cw - 16 - 17)) $((cy + ch - 15))
shot menu
xdotool key Down Return # "Otwórz klasyfikację…"
answer_dialog 'Otwórz klasyfikację' "$WORK/Pobrane PKD"
for _ in $(seq 50); do
  xdotool search --name 'Otwórz klasyfikację' >/dev/null 2>&1 || break
  sleep 0.2
done
sleep 1
shot opened
crop opened "$status" status-after.png
crop opened "$switch" switch-after.png
[ "$(differ status-before.png status-after.png)" != 0 ] || fail "the status line did not change"
[ "$(differ switch-before.png switch-after.png)" != 0 ] || fail "the edition switch did not change"
close
expect_eq "$(ini Options DataFolder)" "$WORK/Pobrane PKD" "the folder kept"
expect_eq "$(ini Options Edition)" "pkd2025" "the edition kept"
start
sleep 0.5
shot restarted
close
expect_eq "$(ini Options DataFolder)" "$WORK/Pobrane PKD" "the folder kept after the restart"
mv "Pobrane PKD" "Pobrane PKD.old"
start
sleep 0.5
shot gone
close
expect_eq "$(ini Options DataFolder)" "$WORK/Pobrane PKD" "the folder kept while it is gone"
