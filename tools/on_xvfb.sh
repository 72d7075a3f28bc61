#!/usr/bin/env bash
# Runs a command on a virtual X display (Xvfb, 1280 x 800) with the Openbox
# window manager, as the window would run on a desktop:
#   tools/on_xvfb.sh COMMAND [ARGUMENTS...]
# Needs xvfb (xvfb-run, xauth), openbox and x11-utils (xprop).
set -euo pipefail
if [ -z "${TAKSOR_ON_XVFB:-}" ]; then
  exec env TAKSOR_ON_XVFB=1 xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
# Programs started here draw on this display, not offscreen.
unset QT_QPA_PLATFORM
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true' EXIT
# The window manager is ready once it has announced itself on the root window.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
"$@"
