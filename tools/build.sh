#!/usr/bin/env bash
# Builds Taksor and either starts it or runs every test.
#   tools/build.sh run    build and start the program
#   tools/build.sh test   build and run all tests: a normal build (with the
#                         desktop tests on Xvfb and Openbox), then one with
#                         AddressSanitizer and UndefinedBehaviorSanitizer,
#                         then each fuzz target for TAKSOR_FUZZ_SECONDS (20),
#                         then the Windows build under Wine (tools/windows_test.sh),
#                         then the window for Windows (tools/windows_window_test.sh)
# Missing Debian packages are installed first (with sudo when not root).
# TAKSOR_DATA_DIR in the environment points the build at another data folder.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ clang libclang-rt-14-dev qt6-base-dev libgl-dev libfontconfig-dev libgtest-dev libgmock-dev libbenchmark-dev
          fonts-dejavu-core fonts-liberation qt6-translations-l10n
          xvfb xauth openbox xdotool wmctrl x11-utils imagemagick libxdamage-dev # desktop tests, first paint
          g++-mingw-w64-x86-64-posix wine wine64 googletest       # the Windows build under Wine
          nsis unzip qt6-base-dev-tools)                          # the Windows window, its zip and installer
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi

data_args=()
[ -n "${TAKSOR_DATA_DIR:-}" ] && data_args=(-DTAKSOR_DATA_DIR="$TAKSOR_DATA_DIR")

configure() { # folder, extra cmake arguments...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "${data_args[@]}" "$@" >/dev/null
}

case "${1:-}" in
  run)
    configure build -DCMAKE_BUILD_TYPE=Release
    cmake --build build --target taksor
    exec ./build/src/taksor
    ;;
  test)
    export QT_QPA_PLATFORM=offscreen
    configure build -DCMAKE_BUILD_TYPE=Release
    cmake --build build
    ctest --test-dir build --output-on-failure -j2
    echo "== the same suite with AddressSanitizer and UndefinedBehaviorSanitizer"
    configure build-asan -DCMAKE_BUILD_TYPE=Debug -DTAKSOR_SANITIZE=ON -DTAKSOR_BUILD_BENCH=OFF \
      -DCMAKE_CXX_COMPILER=clang++
    cmake --build build-asan
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      LSAN_OPTIONS=suppressions="$PWD/tools/lsan.supp" \
      ctest --test-dir build-asan --output-on-failure -j2 -LE desktop # the desktop tests ran above
    echo "== fuzz targets, ${TAKSOR_FUZZ_SECONDS:-20} s each, with AddressSanitizer and UndefinedBehaviorSanitizer"
    configure build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAKSOR_FUZZ=ON -DTAKSOR_BUILD_TESTS=OFF \
      -DTAKSOR_BUILD_BENCH=OFF -DTAKSOR_WITH_WINDOW=OFF -DCMAKE_CXX_COMPILER=clang++
    cmake --build build-fuzz --target fuzz
    tests/fuzz/run.sh build-fuzz "${TAKSOR_FUZZ_SECONDS:-20}"
    echo "== the Windows build under Wine"
    tools/windows_test.sh
    tools/windows_window_test.sh # the window for Windows against Qt for Windows, its zip and installer
    ;;
  *)
    echo "usage: tools/build.sh run|test" >&2
    exit 2
    ;;
esac
