#!/usr/bin/env bash
# The window on a display set to 144 dots per inch (Xft.dpi, as desktops
# set it for a scale of 150 %) against the same window at 96: its size and
# its texts grow alike, by half, so that the texts keep their place in the
# layout. On Xvfb under Openbox, as the other desktop tests:
#   scale_test.sh FOLDER-OF-THE-BUILT-PROGRAM [FOLDER-FOR-SCREENSHOTS]
# Screenshots: scale-96.png and scale-144.png.
set -euo pipefail
TOOLS=$(cd "$(dirname "$0")/../../tools" && pwd)

if [ -z "${TAKSOR_SCALE_INSIDE:-}" ]; then
  PROGRAM_DIR=$(cd "$1" && pwd)
  SHOTS=${2:-$PROGRAM_DIR/desktop-shots}
  mkdir -p "$SHOTS"
  SHOTS=$(cd "$SHOTS" && pwd)
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/taksor-desktop-scale.XXXXXX")
  trap 'rm -rf "$WORK"' EXIT
  cp "$PROGRAM_DIR/taksor" "$PROGRAM_DIR/libtaksor_gui.so" "$WORK/"
  TAKSOR_SCALE_INSIDE=1 SHOTS=$SHOTS WORK=$WORK \
    "$TOOLS/on_xvfb.sh" --screen 1920x1200x24 --display-from 460 bash "$0"
  exit $?
fi

FAIL_TAG=scale SHOT_PREFIX=scale- APP_LOG=$WORK/out.txt APP_COMMAND=(./taksor)
source "$TOOLS/display_test_lib.sh"
cd "$WORK"
export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb
trap '[ -n "$APP" ] && kill "$APP" 2>/dev/null || true' EXIT

# The ink of a text: the bounding box of what differs from the background
# in a part of the last screenshot, as "WIDTH HEIGHT".
ink() { # shot, WxH+X+Y
  crop "$1" "$2" "$WORK/ink.png"
  convert "$WORK/ink.png" -fuzz 20% -trim -format '%w %h' info:
}
# A ratio of two numbers in hundredths.
ratio() { echo $(( ($1 * 100 + $2 / 2) / $2 )); }
within() { [ "$1" -ge "$2" ] && [ "$1" -le "$3" ]; }

measure() { # dpi: sets width, height, label_w, label_h, status_w
  rm -f taksor.ini
  if [ "$1" = 96 ]; then xprop -root -remove RESOURCE_MANAGER 2>/dev/null || true
  else xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$1"; fi
  start
  xdotool type --delay 40 pszenica
  xdotool key Return
  sleep 1
  shot "$1"
  read -r cx cy width height <<<"$(client)"
  local s=$(( ${1} * 100 / 96 )) # the scale in hundredths
  # The prompt above the search box, and the status line at the bottom.
  read -r label_w label_h <<<"$(ink "$1" "$((width * 3 / 4))x$((18 * s / 100))+$((cx + 2))+$((cy + 2))")"
  read -r status_w _ <<<"$(ink "$1" "$((width / 2))x$((26 * s / 100))+$((cx + 2))+$((cy + height - 28 * s / 100))")"
  close
  echo "  $1 dpi: window ${width}x${height}; the prompt's text ${label_w}x${label_h}, the status line's ${status_w} wide"
}

measure 96
w96=$width h96=$height lw96=$label_w lh96=$label_h sw96=$status_w
measure 144
echo "  ratios (hundredths): window $(ratio "$width" "$w96") x $(ratio "$height" "$h96"); prompt $(ratio "$label_w" "$lw96") x $(ratio "$label_h" "$lh96"); status line $(ratio "$status_w" "$sw96")"
within "$(ratio "$width" "$w96")" 145 155 || fail "the window did not grow by half: ${w96} -> ${width}"
within "$(ratio "$label_w" "$lw96")" 140 160 || fail "the prompt's text did not grow as the window: ${lw96} -> ${label_w}"
within "$(ratio "$label_h" "$lh96")" 130 170 || fail "the prompt's letters did not grow as the window: ${lh96} -> ${label_h}"
within "$(ratio "$status_w" "$sw96")" 140 160 || fail "the status line's text did not grow as the window: ${sw96} -> ${status_w}"
echo "scale: the window and its texts grow alike at 144 dpi"
