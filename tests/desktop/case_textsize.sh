# desktop_test.sh case "textsize": Ctrl++ (as the "+" key, Shift+= and the
# keypad's) makes the texts read larger, Ctrl+- smaller, kept across a
# restart; Ctrl+0 brings back the design size; a file whose size was never
# changed gets no line for it.
write_ini '[FormMain]' 'Top=100' 'Left=100' 'Width=672' 'Height=343' 'State=normal'
start
read -r cx cy cw ch <<<"$(client)"
# A part of the tree, which every start shows alike.
tree="200x80+$((cx + cw - $(tree_width "$cw") + 5))+$((cy + 89 + 42))"
shot design
close
[ -z "$(ini Options TextScale)" ] || fail "a text size written that was never changed"
start
xdotool type --delay 30 "pszenica"
xdotool key Return
sleep 0.6
xdotool key ctrl+plus
sleep 0.2
xdotool key ctrl+KP_Add
sleep 0.2
xdotool key ctrl+equal
sleep 0.2
xdotool key ctrl+plus ctrl+minus
sleep 0.6
shot larger
close
expect_eq "$(ini Options TextScale)" 150 "the text size after four steps up (175) and one down"
start
shot restarted
crop larger "$tree" "$WORK/larger.png"
crop restarted "$tree" "$WORK/restarted.png"
expect_eq "$(differ "$WORK/larger.png" "$WORK/restarted.png")" 0 "the table after the restart"
xdotool key ctrl+0
sleep 0.6
shot reset
crop design "$tree" "$WORK/design.png"
crop reset "$tree" "$WORK/reset.png"
expect_eq "$(differ "$WORK/design.png" "$WORK/reset.png")" 0 "the table after Ctrl+0"
close
expect_eq "$(ini Options TextScale)" 100 "the text size after Ctrl+0"
