#!/usr/bin/env python3
"""Synthetic classification data, FACTOR times the size of the real data.

    bench/make_data.py FACTOR SOURCE_DIR OUT_DIR

Reads pkwiu2008.tsv and pkwiu2008-2004.tsv from SOURCE_DIR and writes both,
in the same format, to OUT_DIR. The two-digit sections that the real data
leaves free are filled, in ascending order, with complete trees (every row
of levels 1 to 5 has the same number of children, the least number that
makes the free sections large enough) until the classification has FACTOR
times as many rows. Descriptions are real ones of the same level, taken in
turn; the positions of the lowest level take the 2004 codes of real
lowest-level positions in turn, as many as make the key FACTOR times as long
too. Every rule of the build's converter holds: symbols of the six shapes in
ascending byte order with their parents present, pairs sorted by 2008 code
and then 2004 code, every 2008 code of the key a symbol, every text in code
page 1250 and within its field's size.
"""
import os
import sys


def read_tsv(path, header):
    with open(path, encoding="utf-8", newline="") as f:
        lines = f.read().split("\n")
    while lines and lines[-1] == "":
        lines.pop()
    if lines[0].rstrip("\r").split("\t") != header:
        sys.exit(f"{path}: unexpected header")
    return [tuple(l.rstrip("\r").split("\t")) for l in lines[1:]]


def level(symbol):
    return {2: 1, 4: 2, 5: 3, 7: 4, 8: 5, 10: 6}[len(symbol)]


def tree_size(fanout):
    return sum(fanout ** k for k in range(6))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    factor = float(sys.argv[1])
    source, out = sys.argv[2], sys.argv[3]
    rows = read_tsv(os.path.join(source, "pkwiu2008.tsv"), ["symbol", "desc"])
    pairs = read_tsv(os.path.join(source, "pkwiu2008-2004.tsv"), ["n8", "n4"])

    descs = {lv: [] for lv in range(1, 7)}
    for symbol, desc in rows:
        descs[level(symbol)].append(desc)
    codes_of = {}
    for n8, n4 in pairs:
        if n8 and level(n8) == 6:
            codes_of.setdefault(n8, []).append(n4)
    leaf_codes = [codes_of[s] for s, _ in rows if s in codes_of]

    used = {s[:2] for s, _ in rows}
    free = [f"{n:02d}" for n in range(100) if f"{n:02d}" not in used]
    extra_rows = round((factor - 1) * len(rows))
    extra_pairs = round((factor - 1) * len(pairs))
    fanout = next((b for b in range(1, 11) if len(free) * tree_size(b) >= extra_rows), None)
    if fanout is None:
        sys.exit(f"{len(free)} free sections cannot hold {extra_rows} more rows")
    digits = "123456789"[:fanout] if fanout < 10 else "0123456789"

    symbols = []

    def grow(symbol):  # pre-order, which is ascending byte order here
        if len(symbols) >= extra_rows:
            return False
        symbols.append(symbol)
        lv = level(symbol)
        if lv == 6:
            return True
        for d in digits:
            if not grow(symbol + ("." + d if lv in (1, 3, 5) else d)):
                return False
        return True

    for section in free:
        if not grow(section):
            break

    leaves = sum(1 for s in symbols if level(s) == 6)
    new_rows, new_pairs = [], []
    turn = {lv: 0 for lv in range(1, 7)}
    leaf, owed = 0, 0.0
    for symbol in symbols:
        lv = level(symbol)
        new_rows.append((symbol, descs[lv][turn[lv] % len(descs[lv])]))
        turn[lv] += 1
        if lv == 6:
            owed += extra_pairs / leaves
            if owed >= 1:
                codes = leaf_codes[leaf % len(leaf_codes)]
                leaf += 1
                owed -= len(codes)
                new_pairs.extend((symbol, c) for c in codes)

    all_rows = sorted(rows + new_rows, key=lambda r: r[0].encode())
    all_pairs = sorted(pairs + new_pairs, key=lambda p: (p[0].encode(), p[1].encode()))
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "pkwiu2008.tsv"), "w", encoding="utf-8", newline="") as f:
        f.write("symbol\tdesc\n")
        f.writelines(f"{s}\t{d}\n" for s, d in all_rows)
    with open(os.path.join(out, "pkwiu2008-2004.tsv"), "w", encoding="utf-8", newline="") as f:
        f.write("n8\tn4\n")
        f.writelines(f"{a}\t{b}\n" for a, b in all_pairs)
    print(f"{out}: {len(all_rows)} classification rows ({len(all_rows) / len(rows):.2f}x), "
          f"{len(all_pairs)} pairs ({len(all_pairs) / len(pairs):.2f}x), {fanout} children per row")


if __name__ == "__main__":
    main()
