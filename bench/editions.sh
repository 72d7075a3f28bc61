#!/usr/bin/env bash
# The editions' costs, each as a ratio to a peer measured in the same run:
#   office    taksor --data DIR (the office's three PKD workbooks as
#             published) converted on first open (cache emptied before each
#             run) and read from the cache, against the same search in the
#             built-in PKD 2025 (hyperfine)
#   paint     the window's first paint with the four built-in editions
#             against the same program built with two (PKWiU 2008 and 2015),
#             in alternate rounds on one virtual display (the paint probe of
#             bench/first_paint.sh)
#   memory    the command line's peak memory for a search in each edition,
#             with four editions built in and with two
#   bench/editions.sh [RUNS] [office|paint|memory...]   (default 20, all three)
# Environment: TAKSOR (default build/src/taksor), OUT (default build-bench),
# OFFICE (the folder of the office's workbooks, default
# /work/shared/data/sources/pkd: StrukturaPKD2025.xls, KluczePKD_2007_2025.xls,
# KluczePKD_2025_2007.xls).
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-20}
shift || true
parts=("$@")
((${#parts[@]})) || parts=(office paint memory)
TAKSOR=${TAKSOR:-build/src/taksor}
OUT=${OUT:-build-bench}
OFFICE=${OFFICE:-/work/shared/data/sources/pkd}
mkdir -p "$OUT"
[ -x "$TAKSOR" ] || { echo "build the program first: cmake --build build" >&2; exit 1; }

# The program with two editions built in, from the same sources.
two="$OUT/build-two-editions"
need_two() {
  if [ ! -f "$two/build.ninja" ]; then
    cmake -S . -B "$two" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAKSOR_BUILTIN_EDITIONS="2008;2015" \
      -DTAKSOR_BUILD_TESTS=OFF -DTAKSOR_BUILD_BENCH=OFF >/dev/null
  fi
  cmake --build "$two" --target taksor taksor_gui >/dev/null
}

for part in "${parts[@]}"; do
case $part in
office)
  command -v hyperfine >/dev/null || { echo "hyperfine not found (apt-get install hyperfine)" >&2; exit 1; }
  folder="$OUT/office-pkd"
  mkdir -p "$folder"
  cp "$OFFICE"/StrukturaPKD2025.xls "$OFFICE"/KluczePKD_2007_2025.xls "$OFFICE"/KluczePKD_2025_2007.xls "$folder/"
  export XDG_CACHE_HOME
  XDG_CACHE_HOME=$(mkdir -p "$OUT/cache-office" && cd "$OUT/cache-office" && pwd)
  search="--edition pkd2025 --search 62.01.Z"
  "$TAKSOR" --data "$folder" $search >/dev/null 2>&1
  json="$OUT/editions-office.json"
  hyperfine -N --output=pipe --warmup 3 --runs "$RUNS" --export-json "$json" \
    -n built-in --prepare true "$TAKSOR $search" \
    -n cached --prepare true "$TAKSOR --data $folder $search" \
    -n first-open --prepare "rm -rf $XDG_CACHE_HOME/taksor" "$TAKSOR --data $folder $search" >/dev/null
  python3 - "$json" <<'PY'
import json, statistics, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
med = {k: statistics.median(v["times"]) * 1000 for k, v in r.items()}
for k in ("built-in", "cached", "first-open"):
    print(f"office {k:>10}: median {med[k]:8.2f} ms")
print(f"office: first-open/built-in {med['first-open'] / med['built-in']:.2f}, "
      f"cached/built-in {med['cached'] / med['built-in']:.2f}")
PY
  ;;
paint)
  need_two
  [ -x build/bench/taksor_paint_probe ] || { echo "build/bench/taksor_paint_probe is missing" >&2; exit 1; }
  RUNS=$RUNS TWO=$two tools/on_xvfb.sh --screen 1600x1200x24 bash -c '
    set -euo pipefail
    work=$(mktemp -d); trap "rm -rf $work" EXIT
    mkdir "$work/four" "$work/two"
    cp build/src/taksor build/src/libtaksor_gui.so "$work/four/"
    cp "$TWO/src/taksor" "$TWO/src/libtaksor_gui.so" "$work/two/"
    one() { build/bench/taksor_paint_probe "$1" 2>/dev/null; }
    one "$work/four/taksor" >/dev/null; one "$work/two/taksor" >/dev/null
    four=() twos=()
    for _ in $(seq "$RUNS"); do
      read -r wall cpu < <(one "$work/four/taksor"); four+=("$wall")
      read -r wall cpu < <(one "$work/two/taksor"); twos+=("$wall")
    done
    median() { printf "%s\n" "$@" | sort -n | awk "{a[NR]=\$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}"; }
    awk -v a="$(median "${four[@]}")" -v b="$(median "${twos[@]}")" -v n="$RUNS" "BEGIN {
      printf \"paint: four editions %.1f ms, two editions %.1f ms, ratio of medians %.2f (%d rounds)\n\", a / 1000, b / 1000, a / b, n }"'
  ;;
memory)
  need_two
  rss() { /usr/bin/time -f %M "$@" >/dev/null 2>"$OUT/rss.txt" || true; tail -1 "$OUT/rss.txt"; }
  for e in 2008 2015 pkd2007 pkd2025; do
    four=$(rss "$TAKSOR" --edition "$e" --search pszenica)
    if [ "${e#pkd}" = "$e" ]; then
      t=$(rss "$two/src/taksor" --edition "$e" --search pszenica)
      echo "memory $e: four editions built in ${four} KiB, two ${t} KiB, ratio $(awk -v a="$four" -v b="$t" 'BEGIN {printf "%.2f", a / b}')"
    else
      echo "memory $e: ${four} KiB"
    fi
  done
  ;;
*) echo "unknown part $part" >&2; exit 2 ;;
esac
done
