# desktop_test.sh case "csv": the results saved as CSV through the export
# button's menu and the real save dialog, which offers CSV files and opens
# in the program's folder (a program run from its own folder): the file
# has the byte order mark, the headings and the rows.
write_ini '[FormMain]' 'Top=100' 'Left=100' 'Width=672' 'Height=343' 'State=normal'
search_then_export_menu "01.11.11"
shot menu
xdotool key Up Return # the last item, "zapisz tabelę jako CSV…"
save_as wyniki
for _ in $(seq 50); do [ -s wyniki.csv ] && break; sleep 0.2; done
sleep 0.4
shot saved
[ -s wyniki.csv ] || fail "no wyniki.csv in the program's folder"
expect_eq "$(head -c 3 wyniki.csv | od -An -tx1 | tr -d ' ')" "efbbbf" "the byte order mark"
expect_eq "$(sed -n 1p wyniki.csv | tail -c +4 | tr -d '\r')" "2008;2004;grupowanie" "the headings"
expect_eq "$(sed -n 3p wyniki.csv | tr -d '\r')" "01.11.11.0;01.11.11*;Pszenica durum" "a row"
expect_eq "$(grep -c $'\r$' wyniki.csv)" 5 "lines ended by CR LF"
close
