#!/usr/bin/env bash
# Fails when two paths of the source tree differ only by case, and names
# them: on a file system that ignores case (Windows, macOS) a checkout would
# hold only one of the two. The paths are those git tracks, or every file
# when the tree is no git checkout.
#   tests/paths_case.sh
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  paths=$(git ls-files)
else
  paths=$(find . \( -path ./.git -o -path "./build*" \) -prune -o -type f -print | sed "s|^\./||")
fi
# Each file's folders count too: "Src/a" and "src/b" collide in "src".
all=$(printf '%s\n' "$paths" | awk -F/ '{ p = $1; print p; for (i = 2; i <= NF; i++) { p = p "/" $i; print p } }' | sort -u)
clashes=$(printf '%s\n' "$all" | sort -f | uniq -di)
if [ -n "$clashes" ]; then
  echo "paths that differ only by case:"
  while IFS= read -r p; do
    printf '%s\n' "$all" | grep -ix -F -- "$p" | sed 's/^/  /'
  done <<<"$clashes"
  exit 1
fi
echo "$(printf '%s\n' "$paths" | wc -l) paths, no two differ only by case"
