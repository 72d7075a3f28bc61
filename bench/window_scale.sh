#!/usr/bin/env bash
# The window beside the command line on the same data, at the real size and
# at 10 and 100 times that size (bench/make_data.py):
#
#   bench/window_scale.sh [ROUNDS]      (default 3 rounds)
#
# Environment: SCALES (default "1 10 100"), OUT (work folder, default
# build-bench), TAKSOR (default build/src/taksor), WINDOW (default
# build/bench/taksor_bench_window_scale).
#
# The command line's cost of a search is its run's time less the time of a
# run that finds nothing (the start and the reading of the data, and for a
# text the pass over the descriptions, which that run makes too); beside it
# stands the search's cost in the process (build/bench/taksor_bench_scale:
# the search and its report written as the command line writes it); the
# window's is the time from the click on "Szukaj" until it is idle again
# (rows in the table, the report ready, the status line set), beside the
# time its status line tells. Each figure is the median of the rounds; the
# ratio is the window's over the command line's, both from this run. The gap
# is the longest time the window's event loop answered nothing during the
# search; the memory is the window's resident size after the search for
# "*" beside the size of its tables; the tree is the time from the first
# paint until the tree is shown.
set -euo pipefail
cd "$(dirname "$0")/.."
ROUNDS=${1:-3}
SCALES=${SCALES:-"1 10 100"}
OUT=${OUT:-build-bench}
TAKSOR=${TAKSOR:-build/src/taksor}
WINDOW=${WINDOW:-build/bench/taksor_bench_window_scale}
INPROCESS=${INPROCESS:-build/bench/taksor_bench_scale}
SOURCE=${TAKSOR_DATA_DIR:-../shared/data}
searches=("*" "a" "pszenica" "01.11")
for program in "$TAKSOR" "$WINDOW" "$INPROCESS"; do
  [ -x "$program" ] || { echo "window_scale.sh: $program is missing; build first (cmake --build --preset default)" >&2; exit 1; }
done
mkdir -p "$OUT"
results="$OUT/window_scale.tsv"
: >"$results"

cli_ms() { # data folder, text[, more arguments] -> milliseconds of one run
  python3 - "$TAKSOR" "$@" <<'PY'
import subprocess, sys, time
start = time.perf_counter()
subprocess.run([sys.argv[1], "--data", sys.argv[2], "--search", sys.argv[3]] + sys.argv[4:],
               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
print(f"{(time.perf_counter() - start) * 1000:.1f}")
PY
}

for scale in $SCALES; do
  data="$OUT/data-${scale}x"
  [ -f "$data/pkwiu2008.tsv" ] || python3 bench/make_data.py "$scale" "$SOURCE" "$data" >/dev/null
  cli_ms "$data" "qqqzzz" >/dev/null # the folder's cache, made once
  for ((round = 1; round <= ROUNDS; round++)); do
    # The exact search alone: a text that finds nothing would also make
    # the index of word forms and look for its typos, which belong to the
    # search's own cost.
    nothing=$(cli_ms "$data" "qqqzzz" --exact)
    for text in "${searches[@]}"; do
      printf 'cli\t%s\t%s\t%s\n' "$scale" "$text" "$(awk -v a="$(cli_ms "$data" "$text")" -v b="$nothing" 'BEGIN { print a - b }')" >>"$results"
    done
    QT_QPA_PLATFORM=offscreen "$WINDOW" "$data" "${searches[@]}" 2>/dev/null | sed "s/^/window\t$scale\t/" >>"$results"
  done
done

# The searches in the process, the folders in the order of SCALES.
dirs=()
for scale in $SCALES; do dirs+=("$OUT/data-${scale}x"); done
"$INPROCESS" "${dirs[@]}" | awk -v scales="$SCALES" '
  BEGIN { n = split(scales, s, " ") }
  $2 ~ /^[0-9]+$/ && NF == 6 { seen[$1]++; printf "inproc\t%s\t%s\t%s\n", s[seen[$1]], $1, $3 }' >>"$results"

python3 - "$results" <<'PY'
import collections, statistics, sys
cli = collections.defaultdict(list)
inproc = {}
win = collections.defaultdict(list)
other = collections.defaultdict(list)
for line in open(sys.argv[1], encoding="utf-8"):
    f = line.rstrip("\n").split("\t")
    if f[0] == "cli":
        cli[(f[1], f[2])].append(float(f[3]))
    elif f[0] == "inproc":
        inproc[(f[1], f[2])] = float(f[3])
    elif f[2] == "search":
        win[(f[1], f[3])].append([float(x) for x in f[4:]])
    else:
        other[(f[1], f[2], f[3] if f[2] == "export" else "")].append([float(x) for x in f[3 if f[2] != "export" else 4:]])
med = lambda xs: statistics.median(xs)
print("ms; medians of the rounds. cli: the command line's run less a run that finds nothing;")
print("in-proc: the search in the process; window: click to idle; status: the window's status line;")
print("gap: longest event-loop gap; ratio: window / cli; ratio-p: window / in-proc")
print(f"{'size':>5} {'search':<9} {'rows':>7} {'cli':>7} {'in-proc':>7} {'window':>7} {'status':>7} {'cpu':>7} {'gap':>6}"
      f" {'ratio':>6} {'ratio-p':>7} {'MB after':>8}")
for (scale, text), runs in sorted(win.items(), key=lambda kv: (int(kv[0][0]), kv[0][1])):
    c = med(cli[(scale, text)])
    p = inproc.get((scale, text), 0)
    rows, status, wall, cpu, gap, mb = (med(r[i] for r in runs) for i in range(6))
    print(f"{scale + 'x':>5} {text:<9} {rows:7.0f} {c:7.0f} {p:7.0f} {wall:7.0f} {status:7.0f} {cpu:7.0f} {gap:6.0f} "
          f"{wall / max(c, 1):6.2f} {wall / max(p, 1):7.2f} {mb:8.0f}")
print()
for scale in sorted({k[0] for k in other}, key=int):
    mem = other.get((scale, "memory", ""))
    tree = other.get((scale, "tree", ""))
    star = win.get((scale, "*"))
    if mem and star:
        start, tables, shown = (med(r[i] for r in mem) for i in range(3))
        after, rows = med(r[5] for r in star), med(r[0] for r in star)
        t = tables - start
        print(f"{scale}x memory: tables {t:.0f} MB; window with its tree {shown:.0f} MB; after \"*\" {after:.0f} MB "
              f"(limit 2 x tables + 60 = {2 * t + 60:.0f} MB); the result {(after - shown) * 1048576 / max(rows, 1):.0f} bytes a row")
    if tree:
        print(f"{scale}x tree: {med(r[0] for r in tree):.0f} ms after the first paint, longest gap {med(r[1] for r in tree):.0f} ms")
    for name in ("copy-table", "copy-report", "save-table", "save-report"):
        e = other.get((scale, "export", name))
        if e:
            print(f"{scale}x export {name}: {med(r[0] for r in e):.0f} ms, longest gap {med(r[1] for r in e):.0f} ms")
PY
