#!/usr/bin/env bash
# Cross-builds what needs no Qt for 64-bit Windows (MinGW-w64, the preset
# windows-cross, build folder build-win) and runs its tests under Wine
# through ctest (label windows):
#   - the unit tests, and the INI layer against the system's profile-file
#     functions;
#   - the command line: taksor.exe's output and exit status, byte for byte
#     against the Linux build's (tests windows.cli.*).
# Uses the native build in build/ (or makes a small one in build-host/) for
# the data converter and as the reference. Wine runs in a prefix of its own
# under build-win/, without a display and without any dialog (tools/wine.sh).
#   tools/windows_test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

for tool in x86_64-w64-mingw32-g++-posix wine wineboot wineserver flock; do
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
cmake --preset windows-cross -DTAKSOR_HOST_MKIMAGES="$root/$host/tools/mkimages" \
  -DTAKSOR_HOST_PROGRAM="$root/$host/src/taksor" >/dev/null
cmake --build --preset windows-cross

echo "== the tests under Wine, and taksor.exe against the Linux program, byte for byte"
# Wine's server and background programs outlive the tests by a little;
# they are stopped on the way out.
trap 'WINEPREFIX="$root/build-win/wineprefix" wineserver -k >/dev/null 2>&1 || true' EXIT
ctest --preset windows-cross
echo "== Windows build: all tests passed, the command line's output is identical"
