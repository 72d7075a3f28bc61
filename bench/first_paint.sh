#!/usr/bin/env bash
# Start-up of the window against a minimal Qt window with one label, on a
# virtual X display (Xvfb) with a window manager (Openbox): in each round
# both programs are started in turn and timed from the start until their
# window is mapped on the screen (viewable), which is when its first paint is
# asked for; then they are ended. Prints the median of each and their ratio,
# for the time on the clock and for the processor time the program used until
# then (/proc/PID/schedstat), which a busy machine disturbs less.
#   bench/first_paint.sh [ROUNDS] [-- TAKSOR ARGUMENTS...]
# Run after a build (tools/build.sh test): it uses build/src/taksor and
# build/bench/taksor_peer_label.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-20}
shift || true
[ "${1:-}" = "--" ] && shift
taksor_args=("$@")

work=$(mktemp -d)
# A copy beside its window library, so that its settings file stays here.
cp build/src/taksor build/src/libtaksor_gui.so "$work/"
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() { kill "$xvfb" ${wm:-} 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
unset QT_QPA_PLATFORM

# Microseconds from the start of the program until its window is viewable,
# and the processor time it used until then.
time_one() {
  local start end pid cpu
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do :; done
  end=$(date +%s%N)
  cpu=$(awk '{print int($1 / 1000)}' "/proc/$pid/schedstat")
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  echo "$(((end - start) / 1000)) $cpu"
}

taksor=() peer=() taksor_cpu=() peer_cpu=()
time_one "$work/taksor" "${taksor_args[@]}" >/dev/null # warm the caches
time_one build/bench/taksor_peer_label >/dev/null
for _ in $(seq "$rounds"); do
  read -r wall cpu < <(time_one "$work/taksor" "${taksor_args[@]}")
  taksor+=("$wall") taksor_cpu+=("$cpu")
  read -r wall cpu < <(time_one build/bench/taksor_peer_label)
  peer+=("$wall") peer_cpu+=("$cpu")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
report() { # what, taksor median, peer median
  awk -v what="$1" -v a="$2" -v b="$3" 'BEGIN {
    printf "%s: taksor %.1f ms, one-label Qt window %.1f ms, ratio of medians %.2f\n", what, a / 1000, b / 1000, a / b }'
}
echo "rounds: $rounds; taksor arguments: ${taksor_args[*]:-(none)}"
report "time to the first paint" "$(median "${taksor[@]}")" "$(median "${peer[@]}")"
report "processor time until then" "$(median "${taksor_cpu[@]}")" "$(median "${peer_cpu[@]}")"
