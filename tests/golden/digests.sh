#!/usr/bin/env bash
# Prints one line per command-line run over the texts in texts.txt (both
# editions; the report, the table and the two search options) and the tree
# of both editions: the run's arguments, its exit status and the SHA-256 of
# its standard output and of its standard error.
#   digests.sh TAKSOR [EXTRA ARGUMENT...]
# EXTRA arguments are added to every search (not to --tree), so that a later
# program can be asked for the output this file was made with.
# tests/golden/digests.tsv holds the lines of the program as first recorded;
# the test "golden.outputs" compares them.
set -euo pipefail
taksor=$1
shift
here=$(dirname "$0")
run() { # label, arguments...
  local label=$1 out err rc=0
  shift
  out=$(mktemp) err=$(mktemp)
  "$taksor" "$@" >"$out" 2>"$err" || rc=$?
  printf '%s\t%s\t%s\t%s\n' "$label" "$rc" "$(sha256sum <"$out" | cut -c1-64)" "$(sha256sum <"$err" | cut -c1-64)"
  rm -f "$out" "$err"
}
for edition in 2008 2015; do
  run "$edition tree" --edition "$edition" --tree
  while IFS= read -r text; do
    run "$edition report $text" --edition "$edition" --search "$text" "$@"
    run "$edition table $text" --edition "$edition" --search "$text" --table "$@"
    run "$edition ignore-diacritics $text" --edition "$edition" --search "$text" --ignore-diacritics "$@"
    run "$edition each-word $text" --edition "$edition" --search "$text" --each-word "$@"
    run "$edition both options $text" --edition "$edition" --search "$text" --each-word --ignore-diacritics "$@"
  done <"$here/texts.txt"
done
# The PKD editions (recorded after the PKWiU ones): the tree and a few
# searches, report and table, each row with its pair's note.
for edition in pkd2007 pkd2025; do
  run "$edition tree" --edition "$edition" --tree
  for text in 62.01.Z 62.10 47.91 oprogramowani "ROLNICTWO" 01.1; do
    run "$edition report $text" --edition "$edition" --search "$text" "$@"
    run "$edition table $text" --edition "$edition" --search "$text" --table "$@"
  done
done
