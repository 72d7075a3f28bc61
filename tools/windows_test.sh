#!/usr/bin/env bash
# Cross-builds what needs no Qt for 64-bit Windows (MinGW-w64) and tests it
# under Wine:
#   - the unit tests, and the INI layer against the system's profile-file
#     functions (build-win, through ctest);
#   - the command line: taksor.exe's output and exit status, byte for byte
#     against the Linux build's.
# Uses the native build in build/ (or makes a small one in build-host/) for
# the data converter and as the reference. Wine runs in a prefix of its own
# under build-win/, without a display and without any dialog.
#   tools/windows_test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

for tool in x86_64-w64-mingw32-g++-posix wine wineboot wineserver; do
  command -v "$tool" >/dev/null || { echo "windows_test: $tool not found (tools/build.sh installs it)" >&2; exit 1; }
done

data_args=()
[ -n "${TAKSOR_DATA_DIR:-}" ] && data_args=(-DTAKSOR_DATA_DIR="$TAKSOR_DATA_DIR")

# The native program: the data converter for the cross build, and the
# output to compare with.
host=build
if [ ! -x "$host/src/taksor" ] || [ ! -x "$host/tools/mkimages" ]; then
  host=build-host
  cmake -S . -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAKSOR_WITH_WINDOW=OFF -DTAKSOR_BUILD_TESTS=OFF \
    "${data_args[@]}" >/dev/null
  cmake --build "$host" --target mkimages taksor
fi

echo "== cross build for Windows (build-win)"
cmake -S . -B build-win -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DTAKSOR_HOST_MKIMAGES="$root/$host/tools/mkimages" "${data_args[@]}" >/dev/null
cmake --build build-win

# Wine: a prefix of its own, no display, no prompts to install Mono or
# Gecko, no debug chatter; arguments and file names are read as UTF-8.
export WINEPREFIX="$root/build-win/wineprefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "== setting up the Wine prefix (the first start takes a while)"
  timeout 900 wineboot --init >/dev/null 2>&1 || { echo "windows_test: wineboot failed" >&2; exit 1; }
fi
# One server for every program started below, and Wine's own background
# programs started now with nothing open: started by a test, they would
# hold its output pipe open and ctest would wait for them. All of it is
# stopped on the way out.
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
wineserver -p 120 >/dev/null 2>&1 || true # fails harmlessly when wineboot's server still runs
timeout 300 wine cmd /c exit </dev/null >/dev/null 2>&1 || true

echo "== the tests under Wine"
ctest --test-dir build-win --output-on-failure --timeout 300

echo "== taksor.exe against the Linux program, byte for byte"
out=build-win/cli-compare
rm -rf "$out"
mkdir -p "$out"
failures=0
compare() { # program, name, arguments...
  local exe=$1 name=$2; shift 2
  local lin_status=0 win_status=0
  "$host/src/taksor" "$@" >"$out/$name.linux.out" 2>"$out/$name.linux.err" || lin_status=$?
  timeout 300 wine "$exe" "$@" >"$out/$name.windows.out" 2>"$out/$name.windows.err" || win_status=$?
  local verdict=same
  if ! cmp -s "$out/$name.linux.out" "$out/$name.windows.out"; then verdict="stdout DIFFERS"; fi
  if ! cmp -s "$out/$name.linux.err" "$out/$name.windows.err"; then verdict="$verdict; stderr DIFFERS"; fi
  if [ "$lin_status" != "$win_status" ]; then verdict="$verdict; exit status $lin_status vs $win_status"; fi
  printf '  %-32s %8s bytes, exit %s: %s\n' "$*" "$(wc -c <"$out/$name.linux.out")" "$lin_status" "$verdict"
  if [ "$verdict" != same ]; then
    failures=$((failures + 1))
    diff <(od -c "$out/$name.linux.out") <(od -c "$out/$name.windows.out") | head -20 || true
    diff "$out/$name.linux.err" "$out/$name.windows.err" | head -10 || true
  fi
}
exe=build-win/src/taksor.exe
compare $exe search --search pszenica
compare $exe table --search pszenica --table
compare $exe tree --tree
compare $exe code --search 01.11
compare $exe polish --search "żyto"
compare $exe nothing --search qqqqqq
compare $exe help --help
compare $exe wrong --bogus
echo "  the windowed program (taksor_windowed.exe), output to a pipe:"
timeout 300 wine build-win/tests/windows/taksor_windowed.exe --search pszenica 2>/dev/null | cat >"$out/windowed.pipe.out"
if cmp -s "$out/windowed.pipe.out" "$out/search.linux.out"; then echo "  --search pszenica | cat: same"
else echo "  --search pszenica | cat: DIFFERS"; failures=$((failures + 1)); fi
compare build-win/tests/windows/taksor_windowed.exe windowed-table --search pszenica --table
compare build-win/tests/windows/taksor_windowed.exe windowed-tree --tree

# Without arguments the program would open its window, which this build
# does not have: it says so and fails.
status=0
timeout 300 wine build-win/src/taksor.exe >"$out/window.out" 2>"$out/window.err" || status=$?
if [ "$status" = 0 ] || ! grep -q "has no window" "$out/window.err"; then
  echo "  taksor.exe without arguments: expected the no-window message, got exit $status:"
  cat "$out/window.err"
  failures=$((failures + 1))
else
  echo "  (no arguments)                   exit $status: $(cat "$out/window.err")"
fi

if ((failures)); then
  echo "windows_test: $failures command-line comparison(s) failed" >&2
  exit 1
fi
echo "== Windows build: all tests passed, the command line's output is identical"
