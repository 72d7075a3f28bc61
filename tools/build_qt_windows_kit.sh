#!/usr/bin/env bash
# Builds the Qt for Windows that Taksor's window is cross-built against, from
# scratch, on Debian 12 (bookworm): Debian's own qt6-base source package (the
# same Qt version as Debian's Linux packages), compiled with Debian's
# MinGW-w64 (posix thread model) into a kit folder. The kit holds Qt Core,
# Gui, Widgets and Test as DLLs with their headers and CMake packages; the
# windows, offscreen and minimal platform plug-ins; the windowsvista style;
# the GIF, ICO and JPEG image plug-ins; the MinGW runtime DLLs; and a CMake
# toolchain file, KIT/mingw-w64-x86_64-posix.cmake.
#
#   tools/build_qt_windows_kit.sh --prefix DIR [--work DIR] [--jobs N] [--no-apt] [--check] [--fetch-only]
#
#   --prefix DIR  the kit folder (default: build-win-kit/kit)
#   --work DIR    scratch folder for the source and Qt's build tree
#                 (default: build-win-kit/work; about 1.5 GB)
#   --jobs N      compiler jobs (default: CMAKE_BUILD_PARALLEL_LEVEL from the
#                 environment, else the machine's processors), each under
#                 `nice -n 10`
#   --no-apt      install no Debian packages (they must be there already)
#   --check       check the tools and the patches, print the configure line,
#                 build nothing
#   --fetch-only  fetch, unpack and patch the source (WORK/src), build nothing
#
# The source package comes from the archives this machine installs its
# packages from (its own apt sources, a mirror too: tools/apt_deb_src.sh
# makes deb-src entries for them), read through apt lists of the work
# folder's own, so that the machine's apt setup is left as it was.
# From scratch this takes about 33 minutes on a quiet 2-core machine
# (configure 1, build 32; 58 minutes of processor time), about 6 with 6
# jobs. The kit is about 103 MB (18 MB as .tar.xz).
# tools/windows_window_test.sh uses an existing kit instead when it finds one
# (../shared/qt6-windows/qt-6.4.2-windows-x64-mingw-kit.tar.xz).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

PREFIX=$root/build-win-kit/kit
WORK=$root/build-win-kit/work
JOBS=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}
DO_APT=1
CHECK=0
FETCH_ONLY=0
NICE=${NICE:-10}
while [ $# -gt 0 ]; do
  case "$1" in
    --prefix) PREFIX=$2; shift 2 ;;
    --work) WORK=$2; shift 2 ;;
    --jobs) JOBS=$2; shift 2 ;;
    --no-apt) DO_APT=0; shift ;;
    --check) CHECK=1; shift ;;
    --fetch-only) FETCH_ONLY=1; shift ;;
    -h|--help) sed -n '2,32p' "$0"; exit 0 ;;
    *) echo "build_qt_windows_kit: unknown argument: $1" >&2; exit 2 ;;
  esac
done

log() { echo "[$(date +%H:%M:%S)] $*"; }
MINGW=x86_64-w64-mingw32
PATCHES=$root/tools/qt-windows-patches
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# --- 1. tools of the build machine ---------------------------------------
# The host Qt (qt6-base-dev-tools: moc, rcc, uic run on the build machine),
# the compiler, and dpkg-dev for unpacking and checking the source package.
if [ "$DO_APT" = 1 ] && [ "$CHECK" = 0 ]; then
  log "installing host packages"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    qt6-base-dev qt6-base-dev-tools g++-mingw-w64-x86-64-posix \
    cmake ninja-build perl patch xz-utils dpkg-dev >/dev/null
fi
missing=0
for t in $MINGW-g++-posix $MINGW-gcc-posix $MINGW-windres cmake ninja perl patch dpkg-source; do
  command -v "$t" >/dev/null || { echo "build_qt_windows_kit: missing tool: $t" >&2; missing=1; }
done
hostinfo=$(find /usr/lib -path '*/cmake/Qt6HostInfo/Qt6HostInfoConfig.cmake' -print -quit 2>/dev/null || true)
[ -n "$hostinfo" ] || { echo "build_qt_windows_kit: no host Qt 6 (qt6-base-dev)" >&2; missing=1; }
HOST_QT_CMAKE_DIR=$(dirname "$(dirname "${hostinfo:-/x/y}")")
# The source package of the very version the host tools come from.
HOST_QT_VERSION=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
for p in fix-directwrite3-without-direct2d.patch fix-mingw-thread-local-jitstack.patch; do
  [ -f "$PATCHES/$p" ] || { echo "build_qt_windows_kit: missing $PATCHES/$p" >&2; missing=1; }
done
((missing == 0)) || exit 1
log "host Qt ${HOST_QT_VERSION:-?} (CMake packages in $HOST_QT_CMAKE_DIR)"

# --- 2. the configure line ------------------------------------------------
# Only what the window and its tests need, as DLLs (Release):
#   - Core, Gui, Widgets, and Test for the window's tests;
#   - no network, sql, xml, dbus, printsupport, concurrent, opengl or vulkan:
#     the window uses none of them;
#   - no tablet events: Debian's dfsg tarball has no wintab headers;
#   - no ICU (Qt's own text code serves Polish), no Direct2D (the windows
#     platform draws with GDI and DirectWrite; Direct2D would compile the
#     whole plug-in a second time);
#   - FreeType, bundled, only for the offscreen platform (window tests
#     without a display, QT_QPA_PLATFORM=offscreen, as on Linux);
#   - zlib, libpng, libjpeg, PCRE2, HarfBuzz, double-conversion bundled:
#     there are no Windows builds of them on a Debian machine;
#   - the host tools from Debian's Qt (QT_HOST_PATH=/usr).
BUILD=$WORK/build
SOURCE=$WORK/src/qt6-base-src
CONFIGURE=(cmake -G Ninja -S "$SOURCE" -B "$BUILD"
  -DCMAKE_TOOLCHAIN_FILE="$WORK/toolchain-build.cmake"
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$HOST_QT_CMAKE_DIR"
  -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF
  -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
  -DFEATURE_tabletevent=OFF
  -DFEATURE_icu=OFF -DFEATURE_vulkan=OFF -DFEATURE_direct2d=OFF
  -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_doubleconversion=OFF
  -DFEATURE_testlib=ON -DFEATURE_widgets=ON -DFEATURE_gui=ON)
if [ "$CHECK" = 1 ]; then
  echo "configure line:"
  printf '  %q\n' "${CONFIGURE[@]}"
  log "check passed: tools and patches present; nothing built"
  exit 0
fi
mkdir -p "$WORK/src" "$PREFIX"
WORK=$(cd "$WORK" && pwd)
PREFIX=$(cd "$PREFIX" && pwd)

# --- 3. the source package ------------------------------------------------
# apt-get source runs dpkg-source -x: it checks the files against the
# checksums of the package's .dsc (and its signature where the keyring is
# there), unpacks them and applies Debian's patches.
if [ ! -d "$SOURCE" ]; then
  # deb-src entries for the machine's own archives, in apt lists of the
  # work folder's own (the machine's sources and lists stay as they are).
  APT_WORK=$WORK/src/apt
  rm -rf "$APT_WORK"
  mkdir -p "$APT_WORK/lists/partial" "$APT_WORK/cache/archives/partial"
  "$root/tools/apt_deb_src.sh" "$APT_WORK/sources"
  apt_own=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$APT_WORK/sources"
           -o Dir::State::Lists="$APT_WORK/lists" -o Dir::Cache="$APT_WORK/cache"
           -o APT::Sandbox::User="$(id -un)")
  log "reading the source indexes"
  apt-get "${apt_own[@]}" update -qq
  want=qt6-base
  [ -n "$HOST_QT_VERSION" ] && want="qt6-base=${HOST_QT_VERSION%+b[0-9]*}"
  log "fetching and unpacking $want"
  rm -rf "$WORK/src/fetch"
  mkdir -p "$WORK/src/fetch"
  (cd "$WORK/src/fetch" && apt-get "${apt_own[@]}" source "$want")
  unpacked=$(find "$WORK/src/fetch" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)
  [ -f "$unpacked/CMakeLists.txt" ] || { echo "build_qt_windows_kit: no source tree after apt-get source" >&2; exit 1; }
  # Our two fixes (tools/qt-windows-patches):
  # - fix-directwrite3-without-direct2d: without Direct2D, Qt Gui leaves out
  #   the DirectWrite font database the windows plug-in still refers to when
  #   directwrite3 is on, and qwindows.dll fails to link;
  # - fix-mingw-thread-local-jitstack: MinGW's emulated TLS frees a
  #   thread_local's storage before its destructor runs at thread exit
  #   (GCC bug 80816); QRegularExpression's JIT stack crashed the program at
  #   a thread's end. On MinGW it is kept in a QThreadStorage, as in Qt 5.
  for p in fix-directwrite3-without-direct2d.patch fix-mingw-thread-local-jitstack.patch; do
    patch -d "$unpacked" -p1 -s --fuzz=0 <"$PATCHES/$p"
    log "applied $p"
  done
  mv "$unpacked" "$SOURCE"
  rm -rf "$WORK/src/fetch" "$APT_WORK"
fi
if [ "$FETCH_ONLY" = 1 ]; then
  log "source ready in $SOURCE; nothing built (--fetch-only)"
  exit 0
fi

# --- 4. toolchain files ---------------------------------------------------
toolchain() { # extra find root
  cat <<TOOLCHAIN
# 64-bit Windows with Debian's MinGW-w64, posix thread model.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $MINGW-gcc-posix)
set(CMAKE_CXX_COMPILER $MINGW-g++-posix)
set(CMAKE_RC_COMPILER $MINGW-windres)
set(CMAKE_AR $MINGW-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB $MINGW-gcc-ranlib-posix CACHE FILEPATH "")
set(CMAKE_FIND_ROOT_PATH /usr/$MINGW $1)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TOOLCHAIN
}
toolchain "" >"$WORK/toolchain-build.cmake"
{
  echo "# Use with -DCMAKE_PREFIX_PATH=<this kit>: the kit (this file's folder)"
  echo "# is a find root too, so find_package(Qt6) finds it."
  echo 'get_filename_component(_qtwin_kit "${CMAKE_CURRENT_LIST_DIR}" ABSOLUTE)'
  toolchain '${_qtwin_kit}'
} >"$PREFIX/mingw-w64-x86_64-posix.cmake"

# --- 5. configure, build, install -----------------------------------------
mkdir -p "$BUILD"
log "configuring (log: $BUILD/configure.log)"
nice -n "$NICE" "${CONFIGURE[@]}" >"$BUILD/configure.log" 2>&1 || { tail -n 40 "$BUILD/configure.log" >&2; exit 1; }
log "building with $JOBS jobs (log: $BUILD/build.log)"
nice -n "$NICE" cmake --build "$BUILD" --parallel "$JOBS" >"$BUILD/build.log" 2>&1 || {
  grep -n -A5 'FAILED' "$BUILD/build.log" | head -n 40 >&2; exit 1; }
log "installing into $PREFIX"
cmake --install "$BUILD" >"$BUILD/install.log" 2>&1
# Qt's toolchain wrapper chain-loads the kit's toolchain file relative to the
# kit, so that the kit can move.
sed -i 's|^set(__qt_initially_configured_toolchain_file ".*")$|set(__qt_initially_configured_toolchain_file "${CMAKE_CURRENT_LIST_DIR}/../../../mingw-w64-x86_64-posix.cmake")|' \
  "$PREFIX/lib/cmake/Qt6/qt.toolchain.cmake"
# The MinGW runtime DLLs Qt's DLLs need, for deploying programs.
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
  f=$($MINGW-g++-posix -print-file-name="$dll")
  [ -f "$f" ] && cp -f "$f" "$PREFIX/bin/" || echo "build_qt_windows_kit: $dll not found" >&2
done
log "done: $(du -sh "$PREFIX" | cut -f1) in $PREFIX"
