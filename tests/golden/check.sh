#!/usr/bin/env bash
# Compares the program's output over texts.txt, and the built-in tables the
# build made, with the digests recorded in this folder; prints the runs that
# differ.   check.sh TAKSOR GENERATED_DIR [EXTRA ARGUMENT...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
taksor=$1 generated=$2
shift 2
status=0
(cd "$generated" && sha256sum --quiet -c "$here/images.sha256") || status=1
if ! diff <("$here/digests.sh" "$taksor" "$@") "$here/digests.tsv" >&2; then
  echo "the output differs from the recorded one in the runs above (< now, > recorded)" >&2
  status=1
fi
exit $status
