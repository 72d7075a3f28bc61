#!/usr/bin/env python3
"""Makes data/wordforms.txt, the word forms the search knows, from the
Polish hunspell dictionary (Debian's hunspell-pl) and the built-in editions'
descriptions.

  tools/mkwordforms.py [DATA_DIR] [DICTIONARY_BASE] > data/wordforms.txt

DATA_DIR defaults to data/ beside this folder, DICTIONARY_BASE to
/usr/share/hunspell/pl_PL (its .dic and .aff, ISO-8859-2). Needs hunspell's
unmunch (hunspell-tools), which expands each entry of the dictionary into
its forms.

Each entry with affix flags stands for one word and its forms (a lemma);
the dictionary also lists some forms on their own, without flags (the forms
whose stem changes: "samochodu" beside "samochód/RSzZ"). Such a form is
taken for a form of the flagged entry that shares the longest beginning with
it, when the two differ only in at most their last three letters, and for a
word of its own otherwise. Forms made with the prefix "nie" are left out (a
negation is another word to a search).

For every word of the descriptions the output holds every form of every
lemma the word is a form of: one line per form and lemma, the form in upper
case, a TAB, the lemma as the dictionary spells it; lines sorted by their
bytes (UTF-8), so that the program looks forms up by halving.
"""
import bisect, glob, os, re, subprocess, sys, tempfile

def words_of(text):
    return [w for w in re.split(r'[^\w]|[\d_]', text.lower()) if w]

def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    data_dir = argv[0] if argv else os.path.join(here, '..', 'data')
    base = argv[1] if len(argv) > 1 else '/usr/share/hunspell/pl_PL'
    vocabulary = set()
    for path in sorted(glob.glob(os.path.join(data_dir, 'pkwiu*.tsv'))):
        with open(path, encoding='utf-8') as f:
            header = f.readline().rstrip('\n').split('\t')
            if 'desc' not in header:
                continue
            col = header.index('desc')
            for line in f:
                fields = line.rstrip('\n').split('\t')
                if col < len(fields):
                    vocabulary.update(words_of(fields[col]))
    # The dictionary's entries, a separator after each, so that unmunch's
    # output falls into one run of forms per entry.
    entries = []
    with open(base + '.dic', encoding='iso-8859-2') as f:
        f.readline()
        for line in f:
            line = line.strip()
            if line:
                entries.append(line)
    sep = 'qqqseparatorqqq'
    with tempfile.TemporaryDirectory() as tmp:
        dic = os.path.join(tmp, 'entries.dic')
        with open(dic, 'w', encoding='iso-8859-2') as f:
            f.write(f'{2 * len(entries)}\n')
            for e in entries:
                f.write(e + '\n' + sep + '\n')
        out = subprocess.run(['unmunch', dic, base + '.aff'], capture_output=True, check=True).stdout
    groups, flagged, current = [], [], []
    lines = out.decode('iso-8859-2').split('\n')
    for line in lines:
        if line == sep:
            groups.append(current)
            current = []
        elif line:
            current.append(line)
    assert len(groups) == len(entries), (len(groups), len(entries))
    lemmas = []
    for e, forms in zip(entries, groups):
        root, _, flags = e.partition('/')
        lemmas.append(root)
        flagged.append(bool(flags))
        if not root.lower().startswith('nie'):
            forms[:] = [w for w in forms if not w.lower().startswith('nie') or w == root]
    form_groups = {}
    for g, forms in enumerate(groups):
        for w in forms:
            form_groups.setdefault(w.lower(), set()).add(g)
    sorted_forms = sorted(w for w, gs in form_groups.items() if any(flagged[g] for g in gs))

    def attach(word):
        """The flagged entries a form listed on its own belongs to."""
        best, found = 0, set()
        lo = bisect.bisect_left(sorted_forms, word[:max(4, len(word) - 3)])
        for other in sorted_forms[lo:]:
            n = 0
            while n < min(len(word), len(other)) and word[n] == other[n]:
                n += 1
            if n < max(4, len(word) - 3):
                break
            if len(other) - n > 3:
                continue
            gs = {g for g in form_groups[other] if flagged[g]}
            if n > best:
                best, found = n, set(gs)
            elif n == best:
                found |= gs
        return found

    out_lines = set()
    for word in sorted(vocabulary):
        gs = form_groups.get(word, set())
        if gs and not any(flagged[g] for g in gs):
            gs = attach(word) or gs
        for g in gs:
            for form in groups[g] + ([word] if word not in (w.lower() for w in groups[g]) else []):
                try:
                    form.upper().encode('cp1250')
                except UnicodeEncodeError:
                    continue
                out_lines.add(form.upper() + '\t' + lemmas[g].lower())
    sys.stdout.buffer.write(''.join(l + '\n' for l in sorted(out_lines, key=lambda l: l.encode('utf-8'))).encode('utf-8'))

main(sys.argv[1:])
