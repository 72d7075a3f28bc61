# desktop_test.sh case "unreachable": a settings file that puts the window
# above the only screen (Top=-700: the screen above unplugged; -1062:
# edited by hand) opens it on the screen at the same left, its size kept,
# its title bar in reach; that place is what is written back at the close.
for top in -700 -1062; do
  write_ini '[FormMain]' "Top=$top" 'Left=100' 'Width=672' 'Height=343' 'State=normal'
  start
  shot "top$top"
  expect_eq "$(outer)" "100 0 672 343" "bounds for Top=$top"
  # The title bar takes a drag: the window moves with it.
  drag 400 10 450 110
  settle
  read -r l t _ _ <<<"$(outer)"
  [ "$t" -gt 50 ] || fail "the window did not move by its title bar: at $l $t"
  close
  expect_eq "$(ini FormMain Top)" "$t" "Top written back for Top=$top"
done
# A window placed wholly on the screen stays where it was.
write_ini '[FormMain]' 'Top=0' 'Left=0' 'Width=672' 'Height=343' 'State=normal'
start
expect_eq "$(outer)" "0 0 672 343" "bounds at the screen's corner"
close
