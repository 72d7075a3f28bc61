#!/usr/bin/env bash
# Prints the id of the first visible window whose title matches a pattern,
# once there is one, waiting up to a number of seconds (default 60); exits
# with 1 if none appeared:
#   tools/wait_for_window.sh PATTERN [SECONDS]
# xdotool's own waiting (search --sync) gives up with an X error when a
# window it is looking at goes away meanwhile, as the short-lived windows of
# a program starting under Wine do; here each such search is simply asked
# again.
set -uo pipefail
pattern=$1
end=$((SECONDS + ${2:-60}))
while :; do
  wid=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n1)
  [ -n "$wid" ] && { echo "$wid"; exit 0; }
  [ "$SECONDS" -lt "$end" ] || exit 1
  sleep 0.2
done
