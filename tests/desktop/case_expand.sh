# desktop_test.sh case "expand": "rozwiń drzewko" opens every branch and the
# tree stays at the node located (the selected row stays in view); with
# none, at the top.
write_ini '[FormMain]' 'Top=100' 'Left=100' 'Width=672' 'Height=343' 'State=normal'
start
read -r cx cy cw ch <<<"$(client)"
tw=$(tree_width "$cw")
tl=$((cx + cw - tw)) tt=$((cy + 89 + 40)) th=$((ch - 89 - 40 - 31))
selected_row() { # the selected row's height in the tree of a shot, 0 for none
  crop "$1" "${tw}x$th+$tl+$tt" "$WORK/tree-$1.png"
  convert "$WORK/tree-$1.png" -fill black -fuzz 3% +opaque "#308cc6" -format '%h %@' info: |
    awk '{split($2, a, /[x+]/); print (a[1] > 100 ? a[2] : 0)}'
}
xdotool type --delay 30 "45.20.11.0"
xdotool key Return
sleep 0.6
click_at $((cx + 60)) $((cy + 89 + 3 + 32 + 1 + 22 + 10)) # the first result
shot located
[ "$(selected_row located)" -gt 10 ] || fail "no selected row after locating"
click_at $((tl + 38 + 15)) $((cy + 89 + 20)) # "rozwiń drzewko"
sleep 0.5
shot expanded
[ "$(selected_row expanded)" -gt 10 ] || fail "the located node left the view when the tree was opened"
close
# No node selected: the tree opens at its top, division 01.
start
click_at $((tl + 38 + 15)) $((cy + 89 + 20))
sleep 0.5
shot expanded-top
crop expanded-top "${tw}x40+$tl+$tt" "$WORK/top-now.png"
click_at $((tl + 18)) $((cy + 89 + 20)) # "zwiń drzewko": the top as it was
sleep 0.4
shot collapsed
# The first row's text, right of its branch mark (open or closed).
crop collapsed "$((tw - 60))x16+$((tl + 30))+$((tt + 1))" "$WORK/top-collapsed.png"
crop expanded-top "$((tw - 60))x16+$((tl + 30))+$((tt + 1))" "$WORK/top-expanded.png"
# The same text in both (the branch mark's shade and the font's smoothing
# aside: division 99 or any other row would differ in most of its pixels).
same=$(compare -fuzz 30% -metric AE "$WORK/top-collapsed.png" "$WORK/top-expanded.png" null: 2>&1 | cut -d' ' -f1) || true
[ "${same:-9999}" -lt 400 ] || fail "the first row after opening the tree is not division 01 ($same pixels differ)"
close
