# desktop_test.sh case "installedsave": an installed program (here marked as
# the Windows installer marks it) opens its first save dialog in the user's
# documents folder, not in its own folder, which users cannot write to;
# the file goes there. Its settings live in the user's folder too.
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config"
mkdir -p "$HOME/Documents"
touch taksor.installed
search_then_export_menu "01.11.11"
xdotool key Down Down Down Return # "zapisz tabelę do pliku"
save_as wyniki
for _ in $(seq 50); do [ -s "$HOME/Documents/wyniki.txt" ] && break; sleep 0.2; done
sleep 0.3
[ -s "$HOME/Documents/wyniki.txt" ] || fail "no wyniki.txt in the documents folder"
[ -e wyniki.txt ] && fail "the save went into the program's folder"
expect_eq "$(sed -n 1p "$HOME/Documents/wyniki.txt" | tr -d '\r')" "$(printf '01.11.11\t\tPszenica durum')" "the first row saved"
close
[ -f "$XDG_CONFIG_HOME/Taksor/taksor.ini" ] || fail "no settings in the user's folder"
[ -e taksor.ini ] && fail "settings written beside an installed program"
grep -q "LastFolder=.*Documents" "$XDG_CONFIG_HOME/Taksor/taksor.ini" || fail "the documents folder not remembered"
