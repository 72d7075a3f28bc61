#!/usr/bin/env bash
# Builds the Debian package from the build folder (after tools/build.sh test),
# installs it, checks the installed program, and removes the package again:
#   - the desktop entry and the AppStream metadata pass their validators,
#     and the package passes lintian without an error or a warning;
#   - the installed `taksor --search pszenica`, run from another folder,
#     writes exactly what the build's program writes;
#   - the installed window opens on Xvfb, closes on request, and leaves its
#     settings in the user's configuration folder, not beside the program.
# Missing Debian packages are installed first (with sudo when not root).
#   tools/package_test.sh [BUILD_FOLDER]        (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# Inside the virtual display: start the installed window, wait for it to be
# shown, close it as a user would, and check where its settings went.
if [ "${1:-}" = "--window" ]; then
  program=$2
  "$program" &
  pid=$!
  wid=$(tools/wait_for_window.sh "^Taksor - wyszukiwarka") || true
  [ -n "$wid" ] || { echo "FAIL: the installed window did not appear" >&2; exit 1; }
  echo "installed window shown: $(xdotool getwindowname "$wid"), $(xdotool getwindowgeometry "$wid" | tr -s '\n ' ' ')"
  wmctrl -ic "$wid"
  for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: the window did not close" >&2
    kill "$pid"
    exit 1
  fi
  wait "$pid" || { echo "FAIL: the program ended with status $?" >&2; exit 1; }
  exit 0
fi

build=${1:-build}
# cpack's DEB generator needs dpkg-dev (dpkg-shlibdeps) and file.
tools/need_packages.sh dpkg-dev file desktop-file-utils appstream lintian xvfb xauth openbox xdotool wmctrl x11-utils

echo "== validators on the sources"
desktop-file-validate packaging/*.desktop && echo "desktop-file-validate: no complaints"
appstreamcli validate --no-net packaging/*.metainfo.xml

echo "== the Debian package"
rm -rf "$build/package"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$build/package" >/dev/null
deb=$(ls "$build"/package/taksor_*.deb)
dpkg-deb --field "$deb" Package Version Architecture Depends Recommends
echo "$(basename "$deb"):"
dpkg-deb --contents "$deb" | awk '$NF !~ /\/$/ {print "  " $NF}'
echo "== lintian"
lintian --fail-on error,warning "$deb"
echo "lintian: no errors, no warnings"

echo "== installing it"
work=$(mktemp -d)
trap 'rm -rf "$work"; $sudo apt-get remove -y -qq taksor >/dev/null 2>&1 || true' EXIT
cp "$deb" "$work/"
(cd "$work" && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq ./"$(basename "$deb")" >/dev/null)
installed=$(command -v taksor)
[ "$installed" = /usr/bin/taksor ] || { echo "FAIL: taksor not installed in /usr/bin (found: $installed)" >&2; exit 1; }
desktop-file-validate /usr/share/applications/org.example.Taksor.desktop && echo "desktop-file-validate: no complaints"
appstreamcli validate --no-net /usr/share/metainfo/org.example.Taksor.metainfo.xml

echo "== the installed command line against the build's"
mkdir "$work/elsewhere"
(cd "$work/elsewhere" && taksor --search pszenica >"$work/installed.out" 2>"$work/installed.err")
"$root/$build/src/taksor" --search pszenica >"$work/built.out" 2>"$work/built.err"
cmp "$work/built.out" "$work/installed.out"
cmp "$work/built.err" "$work/installed.err"
[ -s "$work/installed.out" ] || { echo "FAIL: no output" >&2; exit 1; }
echo "same output: $(wc -l <"$work/installed.out") lines; $(cat "$work/installed.err")"

echo "== the installed window on Xvfb"
home="$work/home"
mkdir -p "$home"
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$work" \
  tools/on_xvfb.sh "$root/tools/package_test.sh" --window /usr/bin/taksor
if [ -e /usr/bin/taksor.ini ]; then
  echo "FAIL: the installed program wrote its settings into /usr/bin" >&2
  exit 1
fi
[ -f "$home/.config/Taksor/taksor.ini" ] || { echo "FAIL: no settings in the user's configuration folder" >&2; exit 1; }
echo "settings kept in the user's folder: ~/.config/Taksor/taksor.ini"

echo "== removing it"
$sudo apt-get remove -y -qq taksor >/dev/null
[ ! -e /usr/bin/taksor ] && [ ! -e /usr/lib/taksor ] && [ ! -e "/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/taksor" ] || { echo "FAIL: files left after removal" >&2; exit 1; }
echo "package test passed"
