#!/usr/bin/env bash
# The Windows program's command line against the Linux program's, byte for
# byte: standard output, standard error and exit status. The Windows
# program runs under Wine (tools/wine.sh). One comparison per run:
#   cli_compare.sh same LINUX-PROGRAM WINDOWS-PROGRAM FOLDER ARGUMENTS...
#       the same output and status for the same arguments
#   cli_compare.sh pipe LINUX-PROGRAM WINDOWS-PROGRAM FOLDER ARGUMENTS...
#       the same standard output through a pipe (for the windowed program)
#   cli_compare.sh no-window - WINDOWS-PROGRAM FOLDER
#       without arguments the program, built without its window, says so
#       and fails
# FOLDER keeps both outputs.
set -euo pipefail
mode=$1 linux=$2 windows=$3 out=$4
shift 4
wine_run="$(cd "$(dirname "$0")/../.." && pwd)/tools/wine.sh"
rm -rf "$out"
mkdir -p "$out"

case "$mode" in
same)
  lin_status=0 win_status=0
  "$linux" "$@" >"$out/linux.out" 2>"$out/linux.err" || lin_status=$?
  timeout 300 "$wine_run" "$windows" "$@" >"$out/windows.out" 2>"$out/windows.err" </dev/null || win_status=$?
  verdict=same
  cmp -s "$out/linux.out" "$out/windows.out" || verdict="stdout DIFFERS"
  cmp -s "$out/linux.err" "$out/windows.err" || verdict="$verdict; stderr DIFFERS"
  [ "$lin_status" = "$win_status" ] || verdict="$verdict; exit status $lin_status vs $win_status"
  printf '%s: %s bytes, exit %s: %s\n' "$*" "$(wc -c <"$out/linux.out")" "$lin_status" "$verdict"
  if [ "$verdict" != same ]; then
    diff <(od -c "$out/linux.out") <(od -c "$out/windows.out") | head -20 || true
    diff "$out/linux.err" "$out/windows.err" | head -10 || true
    exit 1
  fi
  ;;
pipe)
  "$linux" "$@" >"$out/linux.out" 2>/dev/null || true
  timeout 300 "$wine_run" "$windows" "$@" 2>/dev/null </dev/null | cat >"$out/windows.pipe.out"
  if cmp -s "$out/linux.out" "$out/windows.pipe.out"; then
    echo "$* | cat: same"
  else
    echo "$* | cat: DIFFERS"
    diff <(od -c "$out/linux.out") <(od -c "$out/windows.pipe.out") | head -20 || true
    exit 1
  fi
  ;;
no-window)
  status=0
  timeout 300 "$wine_run" "$windows" >"$out/window.out" 2>"$out/window.err" </dev/null || status=$?
  if [ "$status" = 0 ] || ! grep -q "has no window" "$out/window.err"; then
    echo "without arguments: expected the no-window message, got exit $status:"
    cat "$out/window.err"
    exit 1
  fi
  echo "(no arguments) exit $status: $(cat "$out/window.err")"
  ;;
*)
  echo "cli_compare.sh: unknown mode $mode" >&2
  exit 2
  ;;
esac
