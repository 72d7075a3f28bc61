# The helpers of the scripts that drive the window on a display (Xvfb with
# Openbox, tools/on_xvfb.sh) as a user would: tests/desktop/desktop_test.sh
# and tools/windows_window_test.sh. Sourced (bash); the script sets first:
#   SHOTS        the folder of the screenshots (shot, crop, fail)
#   SHOT_PREFIX  the beginning of their names (optional)
#   APP_LOG      the file the started program's output goes to
#   APP_COMMAND  the program start runs when given no command (an array)
#   FAIL_TAG     a tag for failure messages (optional)
#   WINDOW_WAIT  seconds to wait for the window to appear (default 30)
#   CLOSE_WAIT   seconds to wait for the program's end after a close (default 10)
# and gets TAKSOR_TITLE, the window's title, made from the project's version
# (TAKSOR_VERSION in the environment, as CMake gives it to its tests, or
# else the version in CMakeLists.txt's project()).
#
#   start [--in FOLDER] COMMAND [ARGUMENTS...]  starts the program (APP) and
#       waits for its window (WID) to appear and to hold still
#   close                 closes the window through the window manager, as
#       its close button does, and waits for the program to end with status 0
#   client                the window's client area: "X Y WIDTH HEIGHT"
#   outer                 the window with its frame: "LEFT TOP WIDTH HEIGHT"
#   maximized             whether the window manager has it maximized
#   settle                waits until the window's bounds hold still
#   shot NAME             a screenshot of the whole screen, SHOTS/SHOT_PREFIXNAME.png
#   crop NAME WxH+X+Y OUT a part of that screenshot
#   differ A B            the number of pixels two images of one size differ in
#   fail MESSAGE...       says what failed (with the program's output), saves
#       a screenshot SHOTS/SHOT_PREFIXfailure.png, and ends the script

_display_lib_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
: "${TAKSOR_VERSION:=$(sed -n 's/^project(Taksor VERSION \([0-9.]*\).*/\1/p' "$_display_lib_root/CMakeLists.txt")}"
[ -n "$TAKSOR_VERSION" ] || { echo "display_test_lib: no project version in $_display_lib_root/CMakeLists.txt" >&2; exit 1; }
TAKSOR_TITLE="Taksor - wyszukiwarka v$TAKSOR_VERSION"
APP= WID=

fail() {
  [ -n "${APP_LOG:-}" ] && [ -s "$APP_LOG" ] && tail -n 40 "$APP_LOG" >&2
  echo "FAIL${FAIL_TAG:+ [$FAIL_TAG]}: $*" >&2
  [ -n "${SHOTS:-}" ] && import -window root "$SHOTS/${SHOT_PREFIX:-}failure.png" 2>/dev/null || true
  exit 1
}

client() {
  xwininfo -id "$WID" | awk -F: '/Absolute upper-left X/ {x=$2+0} /Absolute upper-left Y/ {y=$2+0}
    /^ *Width/ {w=$2+0} /^ *Height/ {h=$2+0} END {print x, y, w, h}'
}

# The client's place and size from the X server, the frame from the
# window manager.
outer() {
  local x y w h ext l r t b
  read -r x y w h <<<"$(client)"
  ext=$(xprop -id "$WID" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
  IFS=, read -r l r t b <<<"${ext:-0,0,0,0}"
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

maximized() { xprop -id "$WID" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_VERT; }

settle() {
  local last="" now same=0
  for _ in $(seq 60); do
    now="$(outer) $(maximized && echo max || echo normal)"
    if [ "$now" = "$last" ]; then same=$((same + 1)); [ $same -ge 3 ] && return 0; else same=0; fi
    last=$now
    sleep 0.2
  done
  fail "the window does not settle"
}

start() {
  local dir=.
  if [ "${1:-}" = --in ]; then dir=$2; shift 2; fi
  [ $# -gt 0 ] || set -- "${APP_COMMAND[@]}"
  (cd "$dir" && exec "$@" >>"${APP_LOG:-/dev/null}" 2>&1) &
  APP=$!
  WID=$("$_display_lib_root/tools/wait_for_window.sh" "^$TAKSOR_TITLE\$" "${WINDOW_WAIT:-30}") ||
    fail "no window \"$TAKSOR_TITLE\" from $*"
  settle
  sleep 0.3 # the first paint
}

close() {
  wmctrl -ic "$WID" || fail "cannot close the window"
  local i status=0
  for ((i = 0; i < ${CLOSE_WAIT:-10} * 10; i++)); do kill -0 "$APP" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$APP" 2>/dev/null && fail "the program did not end on close"
  wait "$APP" || status=$?
  APP=
  [ "$status" = 0 ] || fail "the program ended with status $status"
}

# Waits for the dialog the last key opened (its title matching TITLE), takes
# a screenshot of it ("dialog"), types NAME and presses Enter.
#   answer_dialog TITLE NAME
answer_dialog() {
  local title=$1 name=$2
  for _ in $(seq 50); do
    xdotool search --name "$title" >/dev/null 2>&1 && break
    sleep 0.2
  done
  sleep 0.8
  shot dialog
  xdotool type --delay 30 "$name"
  xdotool key Return
}
# The same for the save dialog, with the file's name.
save_as() { answer_dialog 'Zapisz|Save|Zachowaj' "$1"; }
shot() { import -window root "$SHOTS/${SHOT_PREFIX:-}$1.png"; }
crop() { convert "$SHOTS/${SHOT_PREFIX:-}$1.png" -crop "$2" +repage "$3"; }
differ() { { compare -metric AE "$1" "$2" null: 2>&1 || true; } | cut -d' ' -f1; }
