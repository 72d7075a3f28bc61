#!/usr/bin/env bash
# Runs the fuzz targets of a build made with -DTAKSOR_FUZZ=ON, each from its
# seed corpus in tests/fuzz/corpus/<target>, and fails on any finding.
#   tests/fuzz/run.sh BUILD_DIR SECONDS [TARGET...]
# TARGET is image, filter, ini, cp1250, search, convert, cache, manifest, sheets
# or wordforms (all by default);
# SECONDS empty: TAKSOR_FUZZ_SECONDS, or 20. ctest runs each target through
# this script (label fuzz).
# New inputs go to BUILD_DIR/fuzz/corpus/<target>, findings (the input that
# failed) to BUILD_DIR/fuzz/findings, each run's output to BUILD_DIR/fuzz/<target>.log.
set -uo pipefail
cd "$(dirname "$0")/../.."
build=${1:?build folder}
[ $# -ge 2 ] || { echo "usage: tests/fuzz/run.sh BUILD_DIR SECONDS [TARGET...]" >&2; exit 2; }
seconds=${2-}
[ -n "$seconds" ] || seconds=${TAKSOR_FUZZ_SECONDS:-20}
shift 2
targets=("$@")
((${#targets[@]})) || targets=(image filter ini cp1250 search convert cache manifest sheets wordforms)

out="$build/fuzz"
mkdir -p "$out/findings"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp
failed=()
for t in "${targets[@]}"; do
  mkdir -p "$out/corpus/$t"
  "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/findings/$t-" "$out/corpus/$t" "tests/fuzz/corpus/$t" >"$out/$t.log" 2>&1
  status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$t.log" | tail -1)
  if [ "$status" -eq 0 ]; then
    echo "fuzz_$t: ${runs:-?} runs in ${seconds} s, no finding"
  else
    echo "fuzz_$t: FINDING (exit $status); the end of $out/$t.log:"
    tail -n 40 "$out/$t.log"
    failed+=("$t")
  fi
done
if ((${#failed[@]})); then
  echo "fuzz targets with findings: ${failed[*]} (inputs in $out/findings)"
  exit 1
fi
