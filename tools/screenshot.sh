#!/usr/bin/env bash
# Makes the README's picture of the window: starts the program on a virtual
# display with Openbox, with settings of its own (a fresh configuration
# folder), searches for "pszenica" and saves the window with its frame.
#   tools/screenshot.sh [PROGRAM [PICTURE]]
# Defaults: build/src/taksor and docs/screenshot.png. Build first
# (tools/build.sh test or cmake --build build).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--inside" ]; then
  program=$2 picture=$3
  "$program" &
  pid=$!
  trap 'kill "$pid" 2>/dev/null || true' EXIT
  wid=$(tools/wait_for_window.sh "^Taksor - wyszukiwarka")
  # A little more room than the first start's 672 x 343, so that the table
  # shows whole descriptions.
  xdotool windowsize --sync "$wid" 920 560
  xdotool windowmove --sync "$wid" 40 40
  xdotool windowactivate --sync "$wid"
  sleep 1
  xdotool type --delay 40 "pszenica"
  xdotool key Return
  sleep 2 # the search itself takes milliseconds; this lets the window repaint
  import -silent -frame -window "$wid" "$picture"
  wmctrl -ic "$wid"
  wait "$pid" || true
  exit 0
fi

program=$(realpath "${1:-build/src/taksor}")
picture=$(realpath -m "${2:-docs/screenshot.png}")
[ -x "$program" ] || { echo "no program at $program: build it first" >&2; exit 1; }
tools/need_packages.sh xvfb xauth openbox xdotool wmctrl x11-utils imagemagick
mkdir -p "$(dirname "$picture")"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
# The program's settings stay beside it; a copy in a folder of its own keeps
# the user's settings and the build folder out of the picture.
cp "$program" "$(dirname "$program")/libtaksor_gui.so" "$home/"
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home" \
  tools/on_xvfb.sh "$PWD/tools/screenshot.sh" --inside "$home/taksor" "$picture"
echo "saved $picture ($(identify -format '%w x %h' "$picture"))"
