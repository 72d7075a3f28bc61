#!/usr/bin/env bash
# Start-up of the window against a minimal Qt window with one label, on a
# virtual X display (Xvfb) with a window manager (Openbox): in each round
# both programs are started in turn by build/bench/taksor_paint_probe, which
# times them from the start until they first draw into their window (seen
# through the X Damage extension) and then ends them. Prints the median of
# each and their ratio, for the time on the clock and for the processor time
# the program used until then.
#   bench/first_paint.sh [ROUNDS] [-- TAKSOR ARGUMENTS...]
# Run after a build (tools/build.sh test) on a machine with libxdamage-dev:
# it uses build/src/taksor, build/bench/taksor_peer_label and
# build/bench/taksor_paint_probe.
set -euo pipefail
cd "$(dirname "$0")/.."
# The rounds run on a display of their own (tools/on_xvfb.sh).
if [ "${1:-}" != --on-display ]; then
  exec tools/on_xvfb.sh --screen 1600x1200x24 "$PWD/bench/first_paint.sh" --on-display "$@"
fi
shift
rounds=${1:-20}
shift || true
[ "${1:-}" = "--" ] && shift
taksor_args=("$@")
[ -x build/bench/taksor_paint_probe ] || {
  echo "first_paint.sh: build/bench/taksor_paint_probe is missing (install libxdamage-dev and build again)" >&2
  exit 1
}

work=$(mktemp -d)
# A copy beside its window library, so that its settings file stays here.
cp build/src/taksor build/src/libtaksor_gui.so "$work/"
trap 'rm -rf "$work"' EXIT

# Microseconds from the start of the program until its first paint, and the
# processor time it used until then.
time_one() {
  build/bench/taksor_paint_probe "$@" 2>"$work/probe.log" || {
    cat "$work/probe.log" >&2
    exit 1
  }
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
