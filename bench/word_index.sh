#!/usr/bin/env bash
# Times what the word index costs a start of the command line, in one run:
#   for each text, `taksor --search TEXT` (with its further block, the index
#   read where the program carries it) against `--search TEXT --exact`;
#   a data folder with the real PKWiU files read through --data: its first
#   open (the cache emptied before each run: the files converted, their word
#   indexes made, the cache written) and its cached open (the images and the
#   index read from the cache), each with and without --exact, against the
#   built-in editions;
# and gives the medians, their ratios and the sizes of the program and of
# the folder's cache files.
#
#   bench/word_index.sh [RUNS]      (default 30 runs of each)
#
# Environment: TAKSOR (default build/src/taksor), OUT (work folder, default
# build-bench). The cache lives in $OUT/word-index-cache, not in the user's.
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-30}
TAKSOR=$(realpath "${TAKSOR:-build/src/taksor}")
OUT=${OUT:-build-bench}
SOURCE=${TAKSOR_DATA_DIR:-data}
[ -x "$TAKSOR" ] || { echo "build the program first: cmake --build build --target taksor" >&2; exit 1; }
command -v hyperfine >/dev/null || { echo "hyperfine not found (apt-get install hyperfine)" >&2; exit 1; }

mkdir -p "$OUT/word-index-data"
data=$(cd "$OUT/word-index-data" && pwd)
for f in pkwiu2008.tsv pkwiu2008-2004.tsv pkwiu2015.tsv pkwiu2015-2008.tsv; do cp "$SOURCE/$f" "$data/"; done
export XDG_CACHE_HOME
XDG_CACHE_HOME=$(mkdir -p "$OUT/word-index-cache" && cd "$OUT/word-index-cache" && pwd)
cache="$XDG_CACHE_HOME/taksor"
rm -rf "$cache"
"$TAKSOR" --data "$data" --search pszenica >/dev/null 2>&1 # the cache for the cached runs

json="$OUT/word_index.json"
args=()
for text in pszenica "naprawa samochodów" psenica; do
  args+=(-n "$text" --prepare true "$TAKSOR --edition 2015 --search '$text'"
         -n "$text --exact" --prepare true "$TAKSOR --edition 2015 --search '$text' --exact")
done
# One --prepare per command, in their order (one alone would apply to all).
hyperfine -N --output=pipe --warmup 3 --runs "$RUNS" --export-json "$json" "${args[@]}" \
  -n "built-in" --prepare true "$TAKSOR --search pszenica" \
  -n "cached" --prepare true "$TAKSOR --data $data --search pszenica" \
  -n "cached --exact" --prepare true "$TAKSOR --data $data --search pszenica --exact" \
  -n "first" --prepare "rm -rf $cache" "$TAKSOR --data $data --search pszenica" \
  -n "first --exact" --prepare "rm -rf $cache" "$TAKSOR --data $data --search pszenica --exact" >/dev/null

python3 - "$json" <<'PY'
import json, statistics, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
med = {k: statistics.median(v["times"]) * 1000 for k, v in r.items()}
for k in r:
    print(f"{k:>28}: median {med[k]:7.2f} ms")
for t in ("pszenica", "naprawa samochodów", "psenica"):
    print(f"{t} over --exact: {med[t] / med[t + ' --exact']:.2f}")
for k in ("cached", "cached --exact", "first", "first --exact"):
    print(f"folder {k} over built-in: {med[k] / med['built-in']:.2f}")
PY
echo "program: $(stat -c %s "$TAKSOR") bytes"
rm -rf "$cache"
"$TAKSOR" --data "$data" --search pszenica >/dev/null 2>&1
for f in "$cache"/*; do echo "cache file $(basename "$f"): $(stat -c %s "$f") bytes"; done
