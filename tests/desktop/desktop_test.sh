#!/usr/bin/env bash
# Drives the built program on a real X server (Xvfb) under a real window
# manager (Openbox), as a user would: keyboard and mouse through xdotool,
# closing through the window manager (wmctrl -c, as the close button does),
# restarts, and checks against taksor.ini, the window manager's view of the
# window and screenshots.
#   desktop_test.sh CASE FOLDER-OF-THE-BUILT-PROGRAM [FOLDER-FOR-SCREENSHOTS]
# Each run copies the program into a folder of its own (the settings file
# lives beside the program) and starts a display of its own
# (tools/on_xvfb.sh).
set -euo pipefail

CASE=$1
TOOLS=$(cd "$(dirname "$0")/../../tools" && pwd)
# start, close, client, outer, maximized, settle, shot, crop, differ, fail
# and the window's title (TAKSOR_TITLE).
FAIL_TAG=$CASE SHOT_PREFIX=$CASE-
source "$TOOLS/display_test_lib.sh"

if [ -z "${TAKSOR_DESKTOP_INSIDE:-}" ]; then
  PROGRAM_DIR=$(cd "$2" && pwd)
  SHOTS=${3:-$PROGRAM_DIR/desktop-shots}
  mkdir -p "$SHOTS"
  SHOTS=$(cd "$SHOTS" && pwd)
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/taksor-desktop-$CASE.XXXXXX")
  trap 'rm -rf "$WORK"' EXIT
  cp "$PROGRAM_DIR/taksor" "$PROGRAM_DIR/libtaksor_gui.so" "$WORK/"
  # A display number of its own to start searching from, so that tests run
  # side by side do not race for the same free number.
  base=$((120 + $(printf '%s' "$CASE" | cksum | cut -d' ' -f1) % 400))
  TAKSOR_DESKTOP_INSIDE=1 SHOTS=$SHOTS WORK=$WORK \
    "$TOOLS/on_xvfb.sh" --screen 1280x1024x24 --display-from "$base" bash "$0" "$CASE"
  exit $?
fi

# ---- inside the display, under its window manager ----

cd "$WORK"
APP_LOG=$WORK/out.txt APP_COMMAND=(./taksor)
export LC_ALL=C.UTF-8
export QT_QPA_PLATFORM=xcb

cleanup() {
  [ -n "$APP" ] && kill "$APP" 2>/dev/null || true
}
trap cleanup EXIT
wmctrl -m >/dev/null 2>&1 || fail "no window manager"

# A key of the [FormMain] section; "Bounds" gives "Left Top Width Height".
ini() {
  local section=$1 key=$2
  sed -n "/^\[$section\]/,/^\[/p" taksor.ini | tr -d '\r' | sed -n "s/^$key=//p"
}
saved_bounds() { echo "$(ini FormMain Left) $(ini FormMain Top) $(ini FormMain Width) $(ini FormMain Height)"; }

expect_eq() { [ "$1" = "$2" ] || fail "$3: expected '$2', got '$1'"; }

# Presses and drags the left button from one screen point to another.
drag() {
  xdotool mousemove "$1" "$2" mousedown 1
  sleep 0.2
  local i
  for i in 1 2 3 4 5; do
    xdotool mousemove $(($1 + ($3 - $1) * i / 5)) $(($2 + ($4 - $2) * i / 5))
    sleep 0.1
  done
  xdotool mouseup 1
  sleep 0.3
}
click_at() { xdotool mousemove "$1" "$2" click 1; sleep 0.4; }
double_click_at() { xdotool mousemove "$1" "$2" click --repeat 2 --delay 80 1; sleep 0.8; }

write_ini() { printf '%s\r\n' "$@" >taksor.ini; }
# Starts the program, searches for $1 and opens the export button's menu
# (at the window's design size); cx cy cw ch are the window's client area.
search_then_export_menu() {
  start
  read -r cx cy cw ch <<<"$(client)"
  xdotool type --delay 30 "$1"
  xdotool key Return
  sleep 0.6
  click_at $((cx + 395 + 18)) $((cy + 93 + 15)) # the export button
}

# The tree panel's width in a client area this wide: its share, 232 of the
# 672 pixels of the design (345 thousandths), or the share given.
tree_width() { echo $(( ($1 * ${2:-345} + 500) / 1000 )); }

case "$CASE" in

restarts)
  # First start: no settings file, the window comes up centred; then ten
  # restarts without touching the window keep its place and size exactly.
  rm -f taksor.ini
  start
  first=$(outer)
  close

  expect_eq "$(saved_bounds)" "$first" "bounds saved at the first close"
  for i in $(seq 10); do
    start
    expect_eq "$(outer)" "$first" "window bounds at start $i"
    maximized && fail "start $i: maximized"
    close
    expect_eq "$(saved_bounds)" "$first" "bounds saved after start $i"
    expect_eq "$(ini FormMain State)" normal "state after start $i"
  done
  shot final
  ;;

moved)
  # The user moves the window by its title bar and makes it larger by its
  # bottom right corner; it reopens exactly there.
  write_ini '[FormMain]' 'Top=100' 'Left=100' 'Width=672' 'Height=343' 'State=normal'
  start
  expect_eq "$(outer)" "100 100 672 343" "bounds from the settings"
  drag 300 110 450 230
  settle
  read -r l t w h <<<"$(outer)"
  [ "$l $t" = "100 100" ] && fail "the window did not move"
  drag $((l + w - 2)) $((t + h - 2)) $((l + w + 118)) $((t + h + 88))
  settle
  moved=$(outer)
  read -r _ _ w2 h2 <<<"$moved"
  [ "$w2" -gt "$w" ] && [ "$h2" -gt "$h" ] || fail "the window did not grow: $moved"
  shot moved
  close
  expect_eq "$(saved_bounds)" "$moved" "bounds saved after moving"
  start
  expect_eq "$(outer)" "$moved" "bounds after the restart"
  close
  expect_eq "$(saved_bounds)" "$moved" "bounds saved after the restart"
  ;;

maximized)
  # Closed maximized: saved with its normal bounds, reopens maximized, and
  # un-maximizing brings back the bounds it had before.
  write_ini '[FormMain]' 'Top=150' 'Left=120' 'Width=700' 'Height=400' 'State=normal'
  start
  expect_eq "$(outer)" "120 150 700 400" "bounds from the settings"
  double_click_at 400 160 # the title bar
  settle
  maximized || fail "a double click on the title bar did not maximize"
  shot maximized
  close
  expect_eq "$(saved_bounds)" "120 150 700 400" "normal bounds saved while maximized"
  expect_eq "$(ini FormMain State)" maximized "state saved"
  start
  maximized || fail "did not reopen maximized"
  shot reopened
  double_click_at 640 8 # the title bar of the maximized window
  settle
  maximized && fail "a double click on the title bar did not restore"
  expect_eq "$(outer)" "120 150 700 400" "bounds after un-maximizing"
  shot restored
  close
  expect_eq "$(saved_bounds)" "120 150 700 400" "bounds saved after un-maximizing"
  expect_eq "$(ini FormMain State)" normal "state saved after un-maximizing"
  ;;

locate)
  # Search by the keyboard, locate the result in the tree by a click on its
  # row, then collapse the tree with its button.
  write_ini '[FormMain]' 'Top=100' 'Left=100' 'Width=672' 'Height=343' 'State=normal'
  start
  read -r cx cy cw ch <<<"$(client)"
  shot start
  xdotool type --delay 30 "20.14.11.0"
  xdotool key Return
  sleep 0.5
  # First row of the results table: below the top band (89), the 3-pixel
  # gap, the tab row (32), the frame and the header (22).
  click_at $((cx + 60)) $((cy + 89 + 3 + 32 + 1 + 22 + 10))
  shot located
  # The tree column: the right of the window (232 pixels at 672), below its
  # 40-pixel button row, above the status line (31) and the horizontal
  # scroll bar.
  tw=$(tree_width "$cw")
  tl=$((cx + cw - tw)) tt=$((cy + 89 + 40)) th=$((ch - 89 - 40 - 31))
  crop located "${tw}x$th+$tl+$tt" "$WORK/tree.png"
  # The located node is the selected row: centred in the view (the view
  # ends above the 15-pixel scroll bar), and, since its line fits, not
  # scrolled sideways at all: its text starts after six indentation steps
  # (level 5 and the branch mark) of 20 pixels.
  read -r rw rh rx ry <<<"$(convert "$WORK/tree.png" -fill black -fuzz 3% +opaque "#308cc6" -format '%@' info: |
    tr 'x+' '  ')"
  [ "$rw" -gt 100 ] || fail "no selected row in the tree"
  centre=$(( (th - 15) / 2 )) row=$((ry + rh / 2))
  [ $((row - centre)) -le "$rh" ] && [ $((centre - row)) -le "$rh" ] ||
    fail "the located row is not centred: row at $row, view centre $centre"
  text=$(convert "$WORK/tree.png" -crop "${tw}x$rh+0+$ry" +repage -fill black -fuzz 20% +opaque white -format '%@' info: |
    sed 's/.*x[0-9]*+\([0-9]*\)+.*/\1/')
  [ "$text" -ge 120 ] && [ "$text" -le 130 ] || fail "the located node's text starts at $text, not at 120-130"
  # The user scrolls the tree sideways by clicks on its scroll bar...
  strip="217x15+$tl+$((tt + th - 15))"
  crop start "$strip" "$WORK/bar-start.png"
  click_at $((tl + 190)) $((tt + th - 7))
  click_at $((tl + 190)) $((tt + th - 7))
  shot scrolled
  crop scrolled "$strip" "$WORK/bar-scrolled.png"
  [ "$(differ "$WORK/bar-start.png" "$WORK/bar-scrolled.png")" != 0 ] || fail "the tree did not scroll sideways"
  # ... and collapses it with its button: back at the left edge.
  click_at $((tl + 18)) $((cy + 89 + 20))
  shot collapsed
  crop collapsed "$strip" "$WORK/bar-collapsed.png"
  expect_eq "$(differ "$WORK/bar-start.png" "$WORK/bar-collapsed.png")" 0 "scroll bar after collapsing against the start"
  close
  ;;

enter)
  # Enter pressed while the check box has the keyboard focus runs the search.
  write_ini '[Main]' 'Last=pszenica' '' '[FormMain]' 'Top=100' 'Left=100' 'Width=672' 'Height=343' 'State=normal'
  start
  read -r cx cy cw ch <<<"$(client)"
  click_at $((cx + 2 * 128 + 64)) $((cy + 89 + 3 + 16)) # the tab "ustawienia"
  click_at $((cx + 1 + 48 + 8)) $((cy + 89 + 3 + 32 + 1 + 24 + 8)) # the check box
  status="$((cw - 20))x31+$cx+$((cy + ch - 31))"
  shot before
  sleep 0.8
  shot waited
  crop waited "$status" "$WORK/waited.png"
  crop before "$status" "$WORK/before.png"
  expect_eq "$(differ "$WORK/before.png" "$WORK/waited.png")" 0 "status line without Enter"
  xdotool key Return
  sleep 0.8
  shot after
  crop after "$status" "$WORK/after.png"
  # The status line changed from the tree's build time to the search's
  # count; the check box stays as the click left it.
  [ "$(differ "$WORK/before.png" "$WORK/after.png")" != 0 ] || fail "Enter from the check box ran no search"
  close
  expect_eq "$(ini Options cbCollapseOthers)" 0 "check box after the click and Enter"
  expect_eq "$(ini Main Last)" pszenica "search text"
  ;;

edition)
  # The edition switch at the end of the tree panel's row of buttons:
  # "2015" then "2008", 40 pixels each from 148 of the tree panel.
  # Switched to 2015, a 2008 code finds the positions it became; the
  # edition is kept in the settings file and shown again after a restart.
  write_ini '[FormMain]' 'Top=100' 'Left=100' 'Width=672' 'Height=343' 'State=normal'
  start
  read -r cx cy cw ch <<<"$(client)"
  tl=$((cx + cw - $(tree_width "$cw")))
  switch="80x28+$((tl + 148))+$((cy + 89 + 6))"
  header="225x22+$((cx + 1))+$((cy + 89 + 3 + 32 + 1))"
  # The mouse rests on the status line: over the search box its tooltip
  # would come up over the switch and take the click.
  xdotool mousemove $((cx + 300)) $((cy + ch - 10))
  sleep 0.3
  shot start
  crop start "$switch" "$WORK/switch-2008.png"
  crop start "$header" "$WORK/header-2008.png"
  click_at $((tl + 148 + 20)) $((cy + 89 + 20))
  xdotool mousemove $((cx + 300)) $((cy + 50))
  click_at $((cx + 300)) $((cy + 50)) # back into the search box
  xdotool type --delay 30 "41.00.10"
  xdotool key Return
  sleep 0.8
  shot search-2015
  crop search-2015 "$switch" "$WORK/switch-2015.png"
  crop search-2015 "$header" "$WORK/header-2015.png"
  [ "$(differ "$WORK/switch-2008.png" "$WORK/switch-2015.png")" != 0 ] || fail "the switch did not change"
  [ "$(differ "$WORK/header-2008.png" "$WORK/header-2015.png")" != 0 ] || fail "the headings did not change"
  close
  expect_eq "$(ini Options Edition)" 2015 "edition saved"
  start
  xdotool mousemove $((cx + 300)) $((cy + ch - 10))
  sleep 0.3
  shot restarted
  crop restarted "$switch" "$WORK/switch-restarted.png"
  crop restarted "$header" "$WORK/header-restarted.png"
  expect_eq "$(differ "$WORK/switch-restarted.png" "$WORK/switch-2015.png")" 0 "the switch after the restart"
  expect_eq "$(differ "$WORK/header-restarted.png" "$WORK/header-2015.png")" 0 "the headings after the restart"
  close
  expect_eq "$(ini Options Edition)" 2015 "edition saved after the restart"
  ;;

typing)
  # The search text comes back selected after a restart: typed anew, it
  # replaces the old one. Enter from the options page shows the results and
  # gives the keyboard back to the search box: a blank typed next goes into
  # the text and leaves the check box as it is.
  write_ini '[FormMain]' 'Top=100' 'Left=100' 'Width=672' 'Height=343' 'State=normal'
  start
  xdotool type --delay 30 "zyto"
  xdotool key Return
  sleep 0.5
  close
  expect_eq "$(ini Main Last)" zyto "search text"
  start
  read -r cx cy cw ch <<<"$(client)"
  xdotool type --delay 30 "owies"
  xdotool key Return
  sleep 0.5
  shot restarted
  close
  expect_eq "$(ini Main Last)" owies "search text typed after the restart"
  start
  read -r cx cy cw ch <<<"$(client)"
  click_at $((cx + 2 * 128 + 64)) $((cy + 89 + 3 + 16)) # the tab "ustawienia"
  click_at $((cx + 1 + 48 + 8)) $((cy + 89 + 3 + 32 + 1 + 48 + 8)) # "Szukaj bez polskich liter"
  xdotool key Return
  sleep 0.5
  xdotool type --delay 30 "maka pszenna"
  xdotool key Return
  sleep 0.5
  shot options-enter
  close
  expect_eq "$(ini Main Last)" "maka pszenna" "search text after Enter from the options page"
  expect_eq "$(ini Options cbIgnoreDiacritics)" 1 "the option after the blank typed"
  ;;

share)
  # Maximized, the tree panel keeps its share of the width (232 of 672):
  # its about button ("i", 125 pixels into the panel, 20 below its top)
  # stands where the share puts it, and opens the panel in the middle,
  # which Esc closes. A drag of the handle sets a new share, kept across a
  # restart.
  write_ini '[FormMain]' 'Top=100' 'Left=100' 'Width=672' 'Height=343' 'State=normal'
  start
  wmctrl -ir "$WID" -b add,maximized_vert,maximized_horz
  settle
  maximized || fail "not maximized"
  read -r cx cy cw ch <<<"$(client)"
  middle="100x40+$((cx + cw / 2 - 50))+$((cy + ch / 2 - 20))"
  about_works() { # the tree panel's width, the name of the shots
    shot "$2-before"
    click_at $((cx + cw - $1 + 125)) $((cy + 89 + 20))
    xdotool mousemove $((cx + 20)) $((cy + 50))
    sleep 0.3
    shot "$2-about"
    xdotool key Escape
    crop "$2-before" "$middle" "$WORK/before.png"
    crop "$2-about" "$middle" "$WORK/about.png"
    [ "$(differ "$WORK/before.png" "$WORK/about.png")" != 0 ] || fail "$2: no about button $1 pixels from the right"
    # The panel closes at once; a busy machine may paint it late.
    local tries
    for tries in 1 2 3 4 5 6 7 8; do
      sleep 0.4
      shot "$2-closed"
      crop "$2-closed" "$middle" "$WORK/closed.png"
      [ "$(differ "$WORK/before.png" "$WORK/closed.png")" = 0 ] && break
    done
    expect_eq "$(differ "$WORK/before.png" "$WORK/closed.png")" 0 "$2: the about panel after Esc"
  }
  tree=$(tree_width "$cw")
  about_works "$tree" maximized
  # A search, and a click on its first result opens the tree there.
  xdotool type --delay 30 "pszenica"
  xdotool key Return
  sleep 0.5
  click_at $((cx + 60)) $((cy + 89 + 3 + 32 + 1 + 22 + 10))
  shot searched
  # The handle, 3 pixels left of the panel, dragged 200 pixels to the left.
  drag $((cx + cw - tree - 2)) $((cy + ch / 2)) $((cx + cw - tree - 202)) $((cy + ch / 2))
  close
  share=$(ini Options TreeShare)
  want=$(( (tree + 200) * 1000 / cw ))
  [ "${share:-0}" -ge $((want - 2)) ] && [ "$share" -le $((want + 2)) ] ||
    fail "share saved after the drag: expected about $want, got '$share'"
  start
  maximized || fail "did not reopen maximized"
  about_works "$(tree_width "$cw" "$share")" restarted
  close
  ;;

parts)
  # Each part of the window keeps its controls to itself: at the window's
  # least size and at 900 x 500, with the splitter's handle where it comes
  # and dragged to either end, no control of one part lies over another
  # part's, no button over another control, and every button and the
  # search box show whole. The program reports its controls' places at its
  # end (TAKSOR_LAYOUT_REPORT); a screenshot of each state is kept.
  export TAKSOR_LAYOUT_REPORT=$WORK/layout.txt
  check_layout() { # the state's name
    [ -s "$TAKSOR_LAYOUT_REPORT" ] || fail "$1: no report of the controls' places"
    python3 - "$TAKSOR_LAYOUT_REPORT" "$1" <<'CHECK' || fail "$1: controls over one another (see above)"
import sys
lines = [l.split() for l in open(sys.argv[1]) if l.strip()]
bad = []
for a in lines:
    whole, shown = [int(v) for v in a[3:7]], [int(v) for v in a[7:11]]
    if a[2] in ("button", "box") and whole != shown:
        bad.append("%s is cut: %s shows %s" % (a[1], whole, shown))
    for b in lines:
        if a is b or "handle" in (a[2], b[2]) or (a[0] == b[0] and a[2] != "button"):
            continue
        x, y, w, h = [int(v) for v in a[7:11]]
        u, v, p, q = [int(v) for v in b[7:11]]
        if w > 0 and h > 0 and p > 0 and q > 0 and x < u + p and u < x + w and y < v + q and v < y + h:
            bad.append("%s (%s) over %s (%s)" % (a[1], a[0], b[1], b[0]))
for line in bad:
    print(sys.argv[2] + ": " + line, file=sys.stderr)
sys.exit(1 if bad or len(lines) < 12 else 0)
CHECK
    rm -f "$TAKSOR_LAYOUT_REPORT"
  }
  # The handle's middle on the screen, from the last report.
  handle() {
    read -r cx cy _ _ <<<"$(client)"
    awk -v cx="$cx" -v cy="$cy" '$3 == "handle" {print cx + $4 + int($6 / 2), cy + $5 + int($7 / 2)}' "$WORK/last.txt"
  }
  # Starts the program and sizes its window: "least" (as small as it
  # goes) or "WIDTH HEIGHT".
  start_at() {
    start
    if [ "$1" = least ]; then
      xdotool windowsize --sync "$WID" 100 100 || true
    else
      xdotool windowsize --sync "$WID" ${1% *} ${1#* }
    fi
    settle
  }
  write_ini '[FormMain]' 'Top=100' 'Left=100' 'Width=672' 'Height=343' 'State=normal'
  for size in least "900 500"; do
    start_at "$size"
    name=${size// /x}
    read -r _ _ ow oh <<<"$(outer)"
    [ "$size" != least ] || { [ "$ow" -gt 100 ] && [ "$oh" -gt 100 ]; } || fail "no least size: $ow x $oh"
    shot "$name"
    close
    cp "$TAKSOR_LAYOUT_REPORT" "$WORK/last.txt"
    check_layout "$name ($ow x $oh)"
    for end in left right; do
      start
      read -r cx cy cw ch <<<"$(client)"
      read -r hx hy <<<"$(handle)"
      [ -n "$hx" ] || fail "$name: no splitter handle in the report"
      [ $end = left ] && to=$((cx + 1)) || to=$((cx + cw - 2))
      drag "$hx" "$hy" "$to" "$hy"
      shot "$name-$end"
      close
      cp "$TAKSOR_LAYOUT_REPORT" "$WORK/last.txt"
      check_layout "$name, the handle at the $end end"
    done
  done
  # The same with the details pane shown under the results.
  write_ini '[FormMain]' 'Top=100' 'Left=100' 'Width=672' 'Height=343' 'State=normal' \
    '[Options]' 'DetailsPane=shown,300'
  for size in least "900 500"; do
    start_at "$size"
    name=details-${size// /x}
    read -r _ _ ow oh <<<"$(outer)"
    shot "$name"
    close
    grep -q '^DetailsPane DetailsCloseButton button' "$TAKSOR_LAYOUT_REPORT" || fail "$name: no details pane"
    check_layout "$name ($ow x $oh)"
  done
  ;;

*)
  # Further cases, each in a file of its own beside this script.
  more="$(dirname "$0")/case_$CASE.sh"
  [ -f "$more" ] || fail "unknown case"
  # shellcheck source=/dev/null
  . "$more"
  ;;
esac
echo "PASS [$CASE]"
