#!/usr/bin/env bash
# Times `taksor --search X` side by side with grep on the same data, at the
# real size and at 10 and 100 times that size (synthetic data from
# bench/make_data.py).
#
#   bench/compare.sh [ROUNDS]       (default 20 rounds)
#
# Environment: SCALES (default "1 10 100"), RUNS per command and round
# (default 10), TAKSOR (the program, default build/src/taksor), OUT (work
# folder, default build-bench).
#
# Each round is one hyperfine run of both commands (no shell, output through
# a pipe); the ratio of a round is taksor's median over grep's median, and the
# table shows the median of the rounds. The peers:
#   "pszenica"  grep -i pszenica pkwiu2008.tsv   (a word in any case)
#   "01.11"     grep '^01\.11' pkwiu2008.tsv      (a code prefix)
#   "*"         grep '' pkwiu2008.tsv             (every row)
#   "a"         grep -i a pkwiu2008.tsv           (a letter in any case)
# taksor does more than its peer in each: it also looks up every listed
# row's 2004 code, and a code search also goes through the 2004 codes.
#
# When the program takes --data DIR (its --help says so), every size runs
# through it; otherwise each larger size gets a build folder of its own
# with the data built in (-DTAKSOR_DATA_DIR). A size with a "b" runs the
# program through its built-in tables (no --data), which is how the
# program is used: "1b" is TAKSOR with the real data; "10b" and "100b" are
# built with that data built in, in $OUT/build-10x and so on (the command
# line only: no window), for example SCALES="1b 10b 100b". Growth is taken
# against "1b" for sizes with a "b", against "1" for the others.
set -euo pipefail
cd "$(dirname "$0")/.."
ROUNDS=${1:-20}
RUNS=${RUNS:-10}
SCALES=${SCALES:-"1 10 100"}
TAKSOR=${TAKSOR:-build/src/taksor}
OUT=${OUT:-build-bench}
SOURCE=${TAKSOR_DATA_DIR:-../shared/data}
mkdir -p "$OUT"

[ -x "$TAKSOR" ] || { echo "build the program first: tools/build.sh run or cmake --build build" >&2; exit 1; }
has_data_option=0
help=$("$TAKSOR" --help 2>&1 || true)
[[ "$help" == *--data* ]] && has_data_option=1

searches=("pszenica" "01.11" "*" "a")
peer() { # search text -> grep's arguments
  case "$1" in
    pszenica) echo "grep -i pszenica" ;;
    01.11) echo "grep ^01\\.11" ;;
    "*") echo "grep ''" ;;
    a) echo "grep -i a" ;;
  esac
}

results="$OUT/compare.tsv"
: > "$results"
for scale in $SCALES; do
  size=${scale%b}
  data="$OUT/data-${size}x"
  if [ ! -f "$data/pkwiu2008.tsv" ]; then
    python3 bench/make_data.py "$size" "$SOURCE" "$data"
  fi
  data=$(cd "$data" && pwd)
  if [ "$scale" = 1b ] || { [ "$scale" = 1 ] && ! ((has_data_option)); }; then
    program=("$TAKSOR")
  elif [ "$scale" = "$size" ] && ((has_data_option)); then
    program=("$TAKSOR" --data "$data")
  else
    # The data built in, the command line only.
    build="$OUT/build-${size}x"
    echo "== building the program with the ${size}x data built in ($build)"
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAKSOR_DATA_DIR="$data" \
      -DTAKSOR_WITH_WINDOW=OFF -DTAKSOR_BUILD_TESTS=OFF -DTAKSOR_BUILD_BENCH=OFF >/dev/null
    cmake --build "$build" --target taksor >/dev/null
    program=("$build/src/taksor")
  fi
  for text in "${searches[@]}"; do
    read -r -a grep_args <<<"$(peer "$text")"
    [ "${grep_args[1]}" = "''" ] && grep_args[1]=""
    # Both commands as hyperfine reads them without a shell.
    quote() { local out="" a; for a in "$@"; do out+=" '${a//\'/\'\\\'\'}'"; done; echo "${out# }"; }
    taksor_cmd=$(quote "${program[@]}" --search "$text")
    grep_cmd=$(quote "${grep_args[@]}" "$data/pkwiu2008.tsv")
    for ((round = 1; round <= ROUNDS; round++)); do
      hyperfine -N --output=pipe --warmup 2 --runs "$RUNS" --style none \
        --export-json "$OUT/round.json" "$taksor_cmd" "$grep_cmd" >/dev/null 2>&1
      python3 - "$OUT/round.json" "$scale" "$text" >>"$results" <<'PY'
import json, statistics, sys
r = json.load(open(sys.argv[1]))["results"]
t, g = (statistics.median(x["times"]) for x in r)
tc, gc = (x["user"] + x["system"] for x in r)
print(f"{sys.argv[2]}\t{sys.argv[3]}\t{t * 1000:.3f}\t{g * 1000:.3f}\t{tc * 1000:.3f}\t{gc * 1000:.3f}")
PY
    done
  done
done

python3 - "$results" <<'PY'
import collections, statistics, sys
rows = collections.defaultdict(list)
for line in open(sys.argv[1], encoding="utf-8"):
    scale, text, *times = line.rstrip("\n").split("\t")
    rows[(scale, text)].append([float(x) for x in times])
base = {}
print("wall: median time of a run; cpu: mean user+system time of a run; ratio: median over rounds of taksor/grep;")
print("growth: taksor's (grep's) time at this size over its time at 1x")
print(f"{'size':>5} {'search':<9} {'taksor':>8} {'grep':>8} {'ratio':>6} {'growth':>13} | "
      f"{'taksor cpu':>10} {'grep cpu':>8} {'ratio':>6} {'growth':>13}")
for (scale, text), runs in sorted(rows.items(), key=lambda kv: (int(kv[0][0].rstrip("b")), kv[0][0], kv[0][1])):
    med = [statistics.median(r[i] for r in runs) for i in range(4)]
    wall_ratio = statistics.median(r[0] / r[1] for r in runs)
    cpu_ratio = statistics.median(r[2] / r[3] for r in runs)
    if scale in ("1", "1b"):
        base[(scale, text)] = med
    b = base.get(("1b" if scale.endswith("b") else "1", text))
    def growth(i, j):
        return f"{med[i] / b[i]:6.1f} ({med[j] / b[j]:4.1f})" if b else ""
    print(f"{scale + 'x':>5} {text:<9} {med[0]:8.2f} {med[1]:8.2f} {wall_ratio:6.2f} {growth(0, 1):>13} | "
          f"{med[2]:10.2f} {med[3]:8.2f} {cpu_ratio:6.2f} {growth(2, 3):>13}")
PY
