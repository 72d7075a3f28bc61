#!/usr/bin/env bash
# Runs a command on a virtual X display (Xvfb) with the Openbox window
# manager, as the window would run on a desktop; every script here that
# needs a display starts it this way:
#   tools/on_xvfb.sh [--screen WxHxDEPTH] [--display-from N] COMMAND [ARGUMENTS...]
# --screen       the screen (default 1280x800x24)
# --display-from the display number to look for a free one from (default
#                99), so that displays started side by side do not race
#                for the same number
# The command's exit status is the script's. Needs xvfb (xvfb-run, xauth),
# openbox and x11-utils (xprop).
set -euo pipefail
if [ -z "${TAKSOR_ON_XVFB:-}" ]; then
  screen=1280x800x24 from=99
  while [ $# -gt 0 ]; do
    case $1 in
      --screen) screen=$2; shift 2 ;;
      --display-from) from=$2; shift 2 ;;
      *) break ;;
    esac
  done
  exec env TAKSOR_ON_XVFB=1 xvfb-run -a -n "$from" -s "-screen 0 $screen -nolisten tcp" "$0" "$@"
fi
unset TAKSOR_ON_XVFB
# Programs started here draw on this display, not offscreen.
unset QT_QPA_PLATFORM
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true' EXIT
# The window manager is ready once it has announced itself on the root
# window; on a machine busy with builds that can take many seconds.
for _ in $(seq 300); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" || {
  echo "on_xvfb.sh: the window manager did not start" >&2
  exit 1
}
"$@"
