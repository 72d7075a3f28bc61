#!/usr/bin/env bash
# The whole program for Windows, window included: cross-built with MinGW-w64
# against a Qt for Windows, packaged, and tested under Wine as a user would
# use it.
#   1. The kit: build-win-kit/kit, unpacked once from the shared kit
#      (../shared/qt6-windows/qt-6.4.2-windows-x64-mingw-kit.tar.xz beside
#      the source tree) or else built by tools/build_qt_windows_kit.sh.
#   2. The cross build (build-win-qt): taksor.exe, taksor_gui.dll, the tests;
#      the install folder (build-win-qt/install), the portable zip and the
#      installer (build-win-qt/package).
#   3. Under Wine: the unit tests and the window tests (offscreen), through
#      ctest; "taksor" typed in cmd.exe runs the console twin taksor.com
#      (tests/windows/console_test.sh); the installed taksor.com reads the
#      office's workbooks (.xls, .xlsx, CSV) as the Linux program does, and
#      the package carries their libraries' licences
#      (THIRD-PARTY-NOTICES.txt).
#   4. On Xvfb with Openbox, driven by xdotool, the program unpacked from the
#      zip: it opens, searches ("rower"), shows the result count, locates a
#      result in the tree, closes through the window manager, writes
#      taksor.ini beside taksor.exe (code page 1250, CR LF), and restarts at
#      the same place. Then the installer, silently, for every user and for
#      the current user alone: every file installed, the Start-menu entry
#      and the desktop shortcut start the program (its window appears), the
#      installed program keeps its settings in the user's folder; the
#      uninstaller leaves no file, no shortcut and no registry key.
#      Screenshots in build-win-qt/shots/.
# Wine runs in a prefix of its own under build-win-qt/.
#   tools/windows_window_test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build-win-qt
shots=$build/shots

for tool in x86_64-w64-mingw32-g++-posix wine wineboot wineserver winepath makensis xvfb-run openbox xdotool wmctrl import iconv unzip script perl; do
  command -v "$tool" >/dev/null || { echo "windows_window_test: $tool not found (tools/build.sh installs it)" >&2; exit 1; }
done

# ---- on the virtual display (tools/on_xvfb.sh runs this part) ----
if [ "${1:-}" = --on-display ]; then
  folder=$2 installer=$3
  SHOTS=$shots APP_LOG=$build/wine-gui.log WINDOW_WAIT=120 CLOSE_WAIT=30
  source tools/display_test_lib.sh
  # The program from a folder: started there by Wine, as Explorer does.
  start_program() { start --in "$(dirname "$1")" wine "$1"; }
  drive_c=$WINEPREFIX/drive_c
  wine_user=$(cd "$drive_c/users" && for u in *; do [ "$u" != Public ] && [ -d "$u/AppData" ] && echo "$u"; done | head -n1)
  # The registry's keys (not their values): the server writes the registry
  # to its files when it ends (it is told to, nothing is running then).
  registry_keys() {
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    grep -h '^\[' "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg" | sed 's/\] [0-9]*$/]/' | sort
  }
  wineserver -p 120 >/dev/null 2>&1 || true

  echo "== the program from the zip"
  # A hand-written section in code page 1250 ("Zażółć") that the program
  # must keep as it is.
  printf '[Notatki]\r\nTekst=Za\xbf\xf3\xb3\xe6\r\n[FormMain]\r\nTop=100\r\nLeft=100\r\nWidth=672\r\nHeight=343\r\nState=normal\r\n' \
    >"$folder/taksor.ini"
  start_program "$folder/taksor.exe"
  sleep 1.5 # the rest of the first paint under Wine
  read -r cx cy cw ch <<<"$(client)"
  status="$((cw - 20))x31+$cx+$((cy + ch - 31))"
  shot start
  crop start "$status" "$build/status-before.png"
  xdotool type --delay 60 "rower"
  xdotool key Return
  sleep 2
  shot search
  cp "$shots/search.png" "$build/window-search.png"
  crop search "$status" "$build/status-after.png"
  [ "$(differ "$build/status-before.png" "$build/status-after.png")" != 0 ] || fail "no result count in the status line"
  # A click on the first result row opens the tree at it.
  tree="232x$((ch - 89 - 40 - 31))+$((cx + cw - 232))+$((cy + 89 + 40))"
  crop search "$tree" "$build/tree-before.png"
  xdotool mousemove $((cx + 60)) $((cy + 89 + 3 + 32 + 1 + 22 + 10)) click 1
  sleep 1.5
  shot located
  crop located "$tree" "$build/tree-after.png"
  [ "$(differ "$build/tree-before.png" "$build/tree-after.png")" != 0 ] || fail "the tree did not open at the result"
  before=$(outer)
  close
  ini=$folder/taksor.ini
  [ -f "$ini" ] || fail "no taksor.ini beside taksor.exe"
  grep -q $'^Last=rower\r$' "$ini" || fail "the search text was not saved: $(cat -A "$ini")"
  grep -q $'^Tekst=Za\xbf\xf3\xb3\xe6\r$' "$ini" || fail "the code page 1250 text was not kept"
  [ "$(grep -c $'\r$' "$ini")" = "$(wc -l <"$ini")" ] || fail "not every line of taksor.ini ends in CR LF"
  iconv -f CP1250 -t UTF-8 "$ini" >/dev/null || fail "taksor.ini is not code page 1250"
  echo "  closed; taksor.ini beside taksor.exe: $(wc -l <"$ini") lines, CR LF, code page 1250"
  start_program "$folder/taksor.exe"
  after=$(outer)
  shot restarted
  [ "$before" = "$after" ] || fail "the restart came back at $after, not at $before"
  close
  grep -q $'^Last=rower\r$' "$ini" || fail "the search text was lost at the restart"
  echo "  restarted at the same place ($after) with the same search"
  # "taksor" typed in cmd.exe without options runs the console twin, which
  # starts the window and returns.
  start --in "$folder" wine cmd /c taksor
  shot from-cmd
  close
  for _ in $(seq 300); do xdotool search --onlyvisible --name "^$TAKSOR_TITLE\$" >/dev/null 2>&1 || break; sleep 0.1; done
  echo "  \"taksor\" in cmd.exe opens the window"

  # The installer, silently, for every user (Program Files, HKLM) and for
  # the current user alone (no administrator rights needed: the user's
  # programs folder, HKCU). Each time: every file of the zip is installed,
  # the Start-menu entry and the desktop shortcut start the program, whose
  # settings go to the user's folder; the uninstaller leaves no file, no
  # shortcut and no registry key behind.
  (cd "$folder" && find . -type f ! -name taksor.ini | sort) >"$build/zip-files.txt"
  keys_before=$build/registry-before.txt
  registry_keys >"$keys_before"
  for mode in AllUsers CurrentUser; do
    if [ $mode = AllUsers ]; then
      dir="$drive_c/Program Files/Taksor" hive=HKLM
      menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs" desktop="$drive_c/users/Public/Desktop"
    else
      dir="$drive_c/users/$wine_user/AppData/Local/Programs/Taksor" hive=HKCU
      menu="$drive_c/users/$wine_user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs" desktop="$drive_c/users/$wine_user/Desktop"
    fi
    echo "== the installer, /S /$mode"
    timeout 300 wine "$installer" /S /$mode >>"$build/wine-gui.log" 2>&1 || fail "the installer failed"
    [ -f "$dir/taksor.exe" ] && [ -f "$dir/taksor.com" ] && [ -f "$dir/taksor.installed" ] || fail "nothing installed in $dir"
    if [ $mode = AllUsers ]; then
      # Installed again over itself: the earlier installation goes first
      # (the question "Taksor jest już zainstalowany…" answered yes).
      timeout 300 wine "$installer" /S /$mode >>"$build/wine-gui.log" 2>&1 || fail "the installer failed over an installation"
      [ -f "$dir/taksor.exe" ] || fail "nothing left installed after installing again"
    fi
    (cd "$dir" && find . -type f | sort) >"$build/installed-files.txt"
    missing=$(comm -23 "$build/zip-files.txt" "$build/installed-files.txt")
    [ -z "$missing" ] || fail "not installed: $missing"
    wine reg query "$hive\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Taksor" 2>/dev/null | grep -q UninstallString ||
      fail "no uninstaller in the system's list of programs ($hive)"
    [ -f "$menu/Taksor.lnk" ] || fail "no Start-menu entry in $menu"
    [ -f "$desktop/Taksor.lnk" ] || fail "no desktop shortcut in $desktop"
    echo "  installed: $(wc -l <"$build/installed-files.txt") files in ${dir#"$drive_c"/}; listed in $hive; Start menu and desktop shortcuts"
    # The Start-menu entry, as a click on it starts it (and for the
    # current user the desktop shortcut).
    link="$menu/Taksor.lnk"
    [ $mode = CurrentUser ] && link="$desktop/Taksor.lnk"
    rm -f "$drive_c/users/$wine_user/AppData/Local/Taksor/taksor.ini"
    start wine start /wait "$(winepath -w "$link")"
    shot "installed-$mode"
    close
    echo "  $(basename "$(dirname "$link")")/Taksor.lnk starts the program: its window appeared and closed"
    # (Started through a shortcut, the program may outlive "start /wait" by
    # a moment: its settings are written as it ends.)
    for _ in $(seq 150); do [ -f "$drive_c/users/$wine_user/AppData/Local/Taksor/taksor.ini" ] && break; sleep 0.1; done
    [ ! -e "$dir/taksor.ini" ] || fail "the installed program wrote its settings into its own folder"
    [ -f "$drive_c/users/$wine_user/AppData/Local/Taksor/taksor.ini" ] || fail "no settings in %LOCALAPPDATA%\\Taksor"
    # The uninstaller runs a copy of itself from the temporary folder and
    # returns at once: wait for it to remove itself.
    timeout 300 wine "$dir/Uninstall.exe" /S >>"$build/wine-gui.log" 2>&1 || fail "the uninstaller failed"
    for _ in $(seq 600); do [ -e "$dir/Uninstall.exe" ] || break; sleep 0.2; done
    sleep 1
    [ ! -e "$dir" ] || fail "left after uninstalling: $(cd "$dir" && find . | head)"
    [ ! -e "$menu/Taksor.lnk" ] || fail "the Start-menu entry is left"
    [ ! -e "$desktop/Taksor.lnk" ] || fail "the desktop shortcut is left"
    registry_keys >"$build/registry-after.txt"
    left=$(comm -13 "$keys_before" "$build/registry-after.txt")
    [ -z "$left" ] || fail "registry keys left after uninstalling: $left"
    echo "  uninstalled: no file, no shortcut, no registry key left"
  done
  wineserver -k || true
  exit 0
fi

# ---- 1. the kit ----
kit=$root/build-win-kit/kit
shared=$root/../shared/qt6-windows/qt-6.4.2-windows-x64-mingw-kit.tar.xz
if [ ! -f "$kit/lib/cmake/Qt6/Qt6Config.cmake" ]; then
  if [ -f "$shared" ]; then
    echo "== unpacking the shared Qt for Windows ($(basename "$shared"))"
    rm -rf "$root/build-win-kit/kit"
    mkdir -p "$root/build-win-kit"
    tar -xJf "$shared" -C "$root/build-win-kit"
  else
    echo "== building Qt for Windows (no shared kit at $shared; about 10 minutes on 4 processors)"
    tools/build_qt_windows_kit.sh --prefix "$kit"
  fi
fi

# The offscreen platform (the window tests) reads fonts on Windows only from
# the kit's lib/fonts: the DejaVu fonts the Linux tests draw with
# (fonts-dejavu-core). The toolkit's Polish texts, as on Linux, in the kit's
# translations/ (qt6-translations-l10n).
mkdir -p "$kit/lib/fonts" "$kit/translations"
cp -u /usr/share/fonts/truetype/dejavu/*.ttf "$kit/lib/fonts/"
cp -u /usr/share/qt6/translations/qtbase_pl.qm "$kit/translations/"

# ---- 2. the build and the packages ----
data_args=()
[ -n "${TAKSOR_DATA_DIR:-}" ] && data_args=(-DTAKSOR_DATA_DIR="$TAKSOR_DATA_DIR")
# The image maker of a native build (as tools/windows_test.sh uses): quicker
# than running the Windows one under Wine.
host=build
if [ ! -x "$host/tools/mkimages" ] || [ ! -x "$host/src/taksor" ]; then
  host=build-host
  cmake -S . -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAKSOR_WITH_WINDOW=OFF -DTAKSOR_BUILD_TESTS=OFF \
    "${data_args[@]}" >/dev/null
  cmake --build "$host" --target mkimages taksor
fi

# Wine: a prefix of its own, no prompts to install Mono or Gecko, no debug
# chatter, no menu entries of the Linux desktop for the shortcuts the
# installer makes (winemenubuilder). The build already runs the tests (to
# list them), so it is set up first; Qt's DLLs are found on WINEPATH.
export WINEPREFIX="$build/wineprefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
winpath() { local p=$1; echo "Z:${p//\//\\}"; } # Wine's drive Z: is /
export WINEPATH="$(winpath "$kit/bin")" QT_PLUGIN_PATH="$(winpath "$kit/plugins")"
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$build" "$shots"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "== setting up the Wine prefix (the first start takes a while)"
  timeout 900 wineboot --init >/dev/null 2>&1 || { echo "windows_window_test: wineboot failed" >&2; exit 1; }
fi
# The user's Desktop, Documents... are links to the Linux home folder in a
# new prefix: made folders of the prefix's own, so that the installer's
# desktop shortcut stays inside it.
for d in "$WINEPREFIX"/drive_c/users/*/*; do
  if [ -L "$d" ]; then rm "$d" && mkdir "$d"; fi
done
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

echo "== cross build for Windows with the window (build-win-qt)"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DTAKSOR_WITH_WINDOW=ON -DCMAKE_PREFIX_PATH="$kit" -DQT_HOST_PATH=/usr -DTAKSOR_BUILD_BENCH=OFF \
  -DTAKSOR_HOST_MKIMAGES="$root/$host/tools/mkimages" "${data_args[@]}" >/dev/null
wineserver -p 120 >/dev/null 2>&1 || true
cmake --build "$build"

echo "== the install folder, the zip and the installer"
rm -rf "$build/install" "$build/package"
cmake --install "$build" --prefix "$build/install" >/dev/null
(cd "$build" && cpack -G "ZIP;NSIS" -B "$build/package" >/dev/null)
zip=$(ls "$build"/package/taksor-*-windows-x64.zip)
installer=$(ls "$build"/package/taksor-*-windows-x64-setup.exe)
echo "  $(basename "$zip"): $(du -k "$zip" | cut -f1) KB; $(basename "$installer"): $(du -k "$installer" | cut -f1) KB"
for f in taksor.exe taksor.com taksor_gui.dll Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll \
         styles/qwindowsvistastyle.dll imageformats/qjpeg.dll translations/qtbase_pl.qm qt.conf \
         libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll THIRD-PARTY-NOTICES.txt; do
  [ -f "$build/install/$f" ] || { echo "FAIL: $f not installed" >&2; exit 1; }
done
if x86_64-w64-mingw32-objdump -h "$build/install/Qt6Core.dll" | grep -q '\.debug_'; then
  echo "FAIL: installed DLLs keep their debugging symbols" >&2; exit 1
fi

echo "== the tests under Wine"
timeout 300 wine cmd /c exit </dev/null >/dev/null 2>&1 || true
ctest --test-dir "$build" --output-on-failure --timeout 300 -LE desktop

echo "== \"taksor\" in cmd.exe: the console twin beside the window program"
bash tests/windows/console_test.sh "$root/$host/src/taksor" "$build/install" "$build/console"

echo "== the office's workbooks (.xls, .xlsx, CSV) read by the installed program as by the Linux one"
for form in office-xls office-xlsx office-csv; do
  "$root/$host/src/taksor" --data "$root/tests/fixtures/$form" --edition pkd2025 --search 62.01.Z \
    >"$build/$form.linux" 2>&1 || { echo "FAIL: the Linux program cannot read tests/fixtures/$form" >&2; exit 1; }
  timeout 300 tools/wine.sh "$build/install/taksor.com" --data "$(winpath "$root/tests/fixtures/$form")" \
    --edition pkd2025 --search 62.01.Z >"$build/$form.windows" 2>&1 </dev/null || true
  cmp -s "$build/$form.linux" "$build/$form.windows" ||
    { diff "$build/$form.linux" "$build/$form.windows" | head -n 20 >&2; echo "FAIL: tests/fixtures/$form read otherwise" >&2; exit 1; }
  echo "  $form: $(wc -l <"$build/$form.windows") lines, the Linux program's"
done
grep -q "FreeXL" "$build/install/THIRD-PARTY-NOTICES.txt" && grep -q "expat" "$build/install/THIRD-PARTY-NOTICES.txt" &&
  grep -q "zlib" "$build/install/THIRD-PARTY-NOTICES.txt" || { echo "FAIL: THIRD-PARTY-NOTICES.txt lacks a library" >&2; exit 1; }

echo "== the program, the zip and the installer on Xvfb under Openbox"
wineserver -k >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true
unzipped=$build/unzipped
rm -rf "$unzipped" "$build/wine-gui.log"
mkdir -p "$unzipped"
unzip -q "$zip" -d "$unzipped"
folder=$(ls -d "$unzipped"/taksor-*-windows-x64)
[ -f "$folder/taksor.exe" ] || { echo "FAIL: no taksor.exe in the zip's folder" >&2; exit 1; }
# The program from the zip finds everything in its own folder.
unset QT_PLUGIN_PATH WINEPATH QT_QPA_PLATFORM
tools/on_xvfb.sh "$root/tools/windows_window_test.sh" --on-display "$folder" "$installer"
echo "== Windows window: all tests passed (screenshot after the search: build-win-qt/window-search.png)"
