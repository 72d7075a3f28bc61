# desktop_test.sh case "rightclick": a right click on a row of the results
# table, and on a node of the tree, makes it the one the real context menu
# copies, whatever was clicked before. What was copied is pasted into the
# search box and searched for, and read back from the settings file.
write_ini '[FormMain]' 'Top=100' 'Left=100' 'Width=672' 'Height=343' 'State=normal'
start
read -r cx cy cw ch <<<"$(client)"
# The first row of the results table (see "locate"); rows 20 pixels high.
row0=$((cy + 89 + 3 + 32 + 1 + 22 + 10))
paste_and_search() {
  click_at $((cx + 300)) $((cy + 50)) # the search box
  xdotool key ctrl+a ctrl+v Return
  sleep 0.6
}
xdotool type --delay 30 "01.11.1"
xdotool key Return
sleep 0.6
# Row 1 (01.11.11) clicked, then row 4 (01.11.12.0) right-clicked: its
# menu's first item, "Kopiuj kod", chosen by the keys.
click_at $((cx + 60)) $((row0 + 20))
xdotool mousemove $((cx + 60)) $((row0 + 4 * 20)) click 3
sleep 0.6
shot table-menu
xdotool key Down Return
sleep 0.4
shot table-copied
paste_and_search
shot table-pasted
close
expect_eq "$(ini Main Last)" "01.11.12.0" "the code copied from the row right-clicked"

# The tree: row 1 clicked locates 01.11.11 there (the selected row); the
# node above it, 01.11.1, right-clicked and its code copied.
start
xdotool type --delay 30 "01.11.1"
xdotool key Return
sleep 0.6
click_at $((cx + 60)) $((row0 + 20))
shot tree-located
tw=$(tree_width "$cw")
tl=$((cx + cw - tw)) tt=$((cy + 89 + 40)) th=$((ch - 89 - 40 - 31))
crop tree-located "${tw}x$th+$tl+$tt" "$WORK/tree.png"
read -r rw rh rx ry <<<"$(convert "$WORK/tree.png" -fill black -fuzz 3% +opaque "#308cc6" -format '%@' info: |
  tr 'x+' '  ')"
[ "$rw" -gt 100 ] || fail "no selected row in the tree"
xdotool mousemove $((tl + rx + 40)) $((tt + ry - rh / 2)) click 3
sleep 0.6
shot tree-menu
xdotool key Down Return
sleep 0.4
paste_and_search
shot tree-pasted
close
expect_eq "$(ini Main Last)" "01.11.1" "the code copied from the node right-clicked"
