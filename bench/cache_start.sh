#!/usr/bin/env bash
# Times the start of the command line with a data folder 100 times the real
# size (bench/make_data.py), by a search that finds nothing, so that the
# time is that of reading the data:
#   cold      taksor --data DIR, its cache folder emptied before each run
#             (the files converted, the images written to the cache)
#   warm      taksor --data DIR, the images read from the cache
#   uncached  taksor --data DIR with no cache folder it can write (every
#             start converts, as without a cache)
#   built-in  the program built with the same data built in
#             ($OUT/build-100x, as bench/compare.sh's "100b" makes it)
# and gives warm and cold over built-in, and cold over uncached. The 2008
# edition is made 100 times the size; the 2015 edition keeps its real size,
# in both programs alike.
#
#   bench/cache_start.sh [RUNS]      (default 20 runs of each)
#
# Environment: SIZE (default 100), TAKSOR (default build/src/taksor), OUT
# (work folder, default build-bench, shared with bench/compare.sh). The
# cache lives in $OUT/cache (XDG_CACHE_HOME), not in the user's.
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-20}
SIZE=${SIZE:-100}
TAKSOR=${TAKSOR:-build/src/taksor}
OUT=${OUT:-build-bench}
SOURCE=${TAKSOR_DATA_DIR:-data}
mkdir -p "$OUT"
[ -x "$TAKSOR" ] || { echo "build the program first: cmake --build build --target taksor" >&2; exit 1; }
command -v hyperfine >/dev/null || { echo "hyperfine not found (apt-get install hyperfine)" >&2; exit 1; }

data="$OUT/data-${SIZE}x"
[ -f "$data/pkwiu2008.tsv" ] || python3 bench/make_data.py "$SIZE" "$SOURCE" "$data"
# The build takes in every edition: the 2015 edition's files at their real
# size, in the folder read through --data too.
for f in pkwiu2015.tsv pkwiu2015-2008.tsv; do [ -f "$data/$f" ] || cp "$SOURCE/$f" "$data/"; done
data=$(cd "$data" && pwd)
build="$OUT/build-${SIZE}x"
if [ ! -x "$build/src/taksor" ]; then
  echo "== building the program with the ${SIZE}x data built in ($build)"
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAKSOR_DATA_DIR="$data" \
    -DTAKSOR_WITH_WINDOW=OFF -DTAKSOR_BUILD_TESTS=OFF -DTAKSOR_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target taksor >/dev/null

export XDG_CACHE_HOME
XDG_CACHE_HOME=$(mkdir -p "$OUT/cache" && cd "$OUT/cache" && pwd)
cache="$XDG_CACHE_HOME/taksor"
search=(--search zzzzqqq)
"$TAKSOR" --data "$data" "${search[@]}" >/dev/null 2>&1 # the cache for the warm runs

json="$OUT/cache_start.json"
# One --prepare per command, in their order (one alone would apply to all).
hyperfine -N --output=pipe --warmup 3 --runs "$RUNS" --export-json "$json" \
  -n built-in --prepare true "$build/src/taksor ${search[*]}" \
  -n warm --prepare true "$TAKSOR --data $data ${search[*]}" \
  -n cold --prepare "rm -rf $cache" "$TAKSOR --data $data ${search[*]}" \
  -n uncached --prepare true "env XDG_CACHE_HOME=/dev/null $TAKSOR --data $data ${search[*]}"

python3 - "$json" <<'PY'
import json, statistics, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
med = {k: statistics.median(v["times"]) * 1000 for k, v in r.items()}
for k in ("built-in", "warm", "cold", "uncached"):
    print(f"{k:>9}: median {med[k]:8.2f} ms, user+system {1000 * (r[k]['user'] + r[k]['system']):8.2f} ms")
print(f"warm/built-in {med['warm'] / med['built-in']:.2f}, cold/built-in {med['cold'] / med['built-in']:.2f}, "
      f"cold/uncached {med['cold'] / med['uncached']:.2f}")
PY
