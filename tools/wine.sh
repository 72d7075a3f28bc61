#!/usr/bin/env bash
# Runs a program of the Windows cross build under Wine; the cross build's
# emulator (cmake/mingw-w64-x86_64.cmake), so that ctest, the listing of
# test cases and build steps all start Windows programs the same way:
#   tools/wine.sh PROGRAM.exe [ARGUMENTS...]
# Wine runs in a prefix of its own, wineprefix/ in the build folder the
# program lies in (the nearest folder above it with a CMakeCache.txt), set
# up at the first start, without a display and without any dialog.
# Arguments and file names are read as UTF-8 (C.UTF-8, or the locale in
# TAKSOR_WINE_LOCALE: a Polish one gives the system code page 1250).
set -euo pipefail
build=$(cd "$(dirname "$1")" && pwd)
while [ "$build" != / ] && [ ! -f "$build/CMakeCache.txt" ]; do build=$(dirname "$build"); done
[ -f "$build/CMakeCache.txt" ] || { echo "wine.sh: $1 lies in no build folder" >&2; exit 1; }

# No prompts to install Mono or Gecko, no debug chatter, no display, no
# menu entries of the Linux desktop (winemenubuilder).
export WINEPREFIX="$build/wineprefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# (Given to Wine alone: the locale need not be installed here.)
locale=${TAKSOR_WINE_LOCALE:-C.UTF-8}
unset DISPLAY WAYLAND_DISPLAY

# One start at a time sets things up; the lock is kept from every program
# started here, which might outlive this script.
exec 9>"$build/wineprefix.lock"
flock 9
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "wine.sh: setting up the Wine prefix $WINEPREFIX (the first start takes a while)" >&2
  timeout 900 wineboot --init </dev/null >/dev/null 2>&1 9>&- || { echo "wine.sh: wineboot failed" >&2; exit 1; }
  # The registry (system.reg) is on disk once that server has ended.
  timeout 300 wineserver -w 9>&- || true
fi
# One server for every program started after this one, kept for two
# minutes after the last ends; when it is new, Wine's own background
# programs are started at once with nothing open: started by a test, they
# would hold its output pipe open and ctest would wait for them. (Starting
# it fails harmlessly while a server runs.)
if wineserver -p 120 </dev/null >/dev/null 2>&1 9>&-; then
  timeout 300 env LC_ALL="$locale" wine cmd /c exit </dev/null >/dev/null 2>&1 9>&- || true
fi
exec 9>&-
# A test program (a gtest filter among its arguments) always writes its
# first line at once; one that ends with an error and no output at all never
# started: Wine gave up before the program's first instruction (once on a
# loaded CI machine, with nothing to show why: WINEDEBUG is off). Such a
# start is tried again, twice at most, and said so on standard error; a test
# that ran and failed is never run again.
case " $* " in
  *" --gtest_filter="*)
    out=$(mktemp) err=$(mktemp)
    trap 'rm -f "$out" "$err"' EXIT
    for attempt in 1 2 3; do
      rc=0
      env LC_ALL="$locale" wine "$@" >"$out" 2>"$err" || rc=$?
      [ "$rc" != 0 ] && [ ! -s "$out" ] && [ ! -s "$err" ] && [ "$attempt" != 3 ] || break
      echo "wine.sh: $(basename "$1") ended at once (exit $rc) without a line of output; started again" >&2
    done
    cat "$out"
    cat "$err" >&2
    exit "$rc"
    ;;
esac
exec env LC_ALL="$locale" wine "$@"
