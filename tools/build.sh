#!/usr/bin/env bash
# Builds Taksor and either starts it or runs every test, through the presets
# of CMakePresets.json:
#   tools/build.sh run    build and start the program (preset default)
#   tools/build.sh test   build and run all tests, one workflow preset after
#                         another: default (the normal build with the
#                         desktop tests on Xvfb and Openbox), sanitizers
#                         (AddressSanitizer and UndefinedBehaviorSanitizer),
#                         fuzz (each fuzz target for TAKSOR_FUZZ_SECONDS, 20),
#                         then the Windows build under Wine
#                         (tools/windows_test.sh, preset windows-cross), then
#                         the window for Windows against Qt for Windows, its
#                         zip and its installer (tools/windows_window_test.sh). Each
#                         part runs also when one before it failed; the
#                         command fails when any did.
# Missing Debian packages are installed first (with sudo when not root).
# TAKSOR_DATA_DIR in the environment points the build at another data folder.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ clang libclang-rt-14-dev qt6-base-dev libgl-dev libfontconfig-dev libgtest-dev libgmock-dev libbenchmark-dev
          pkg-config libminizip-dev libexpat1-dev libfreexl-dev dpkg-dev patch  # the office's workbooks (.xls, .xlsx): FreeXL from Debian's source (apt-get source), our fixes
          fonts-dejavu-core fonts-liberation qt6-translations-l10n
          xvfb xauth openbox xdotool wmctrl x11-utils imagemagick libxdamage-dev # desktop tests, first paint
          g++-mingw-w64-x86-64-posix wine wine64 googletest       # the Windows build under Wine
          nsis unzip qt6-base-dev-tools)                          # the Windows window, its zip and installer
tools/need_packages.sh "${packages[@]}"

case "${1:-}" in
  run)
    cmake --preset default >/dev/null
    cmake --build --preset default --target taksor
    exec ./build/src/taksor
    ;;
  test)
    failed=()
    part() { # title, command...
      local title=$1
      shift
      echo "== $title"
      "$@" || failed+=("$title")
    }
    part "the normal build and its tests" cmake --workflow --preset default
    part "the same suite with AddressSanitizer and UndefinedBehaviorSanitizer" cmake --workflow --preset sanitizers
    part "fuzz targets, ${TAKSOR_FUZZ_SECONDS:-20} s each, with AddressSanitizer and UndefinedBehaviorSanitizer" \
      cmake --workflow --preset fuzz
    part "the Windows build under Wine" tools/windows_test.sh
    part "the window for Windows under Wine, its zip and its installer" tools/windows_window_test.sh
    if ((${#failed[@]})); then
      printf 'FAILED: %s\n' "${failed[@]}" >&2
      exit 1
    fi
    echo "== all tests passed"
    ;;
  *)
    echo "usage: tools/build.sh run|test" >&2
    exit 2
    ;;
esac
