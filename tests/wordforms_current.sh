#!/usr/bin/env bash
# Whether data/wordforms.txt is what tools/mkwordforms.py makes from the
# built-in descriptions and the Polish hunspell dictionary installed here
# (hunspell-pl, hunspell-tools). Skipped (77) where either is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
command -v unmunch >/dev/null && [ -f /usr/share/hunspell/pl_PL.dic ] || { echo "no unmunch or pl_PL dictionary"; exit 77; }
if ! python3 "$root/tools/mkwordforms.py" "$root/data" | cmp -s - "$root/data/wordforms.txt"; then
  echo "data/wordforms.txt is not what tools/mkwordforms.py makes: run it again (see data/README.md)" >&2
  exit 1
fi
