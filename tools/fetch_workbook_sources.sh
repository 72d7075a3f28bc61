#!/usr/bin/env bash
# Fetches and unpacks Debian's source packages of the libraries that read
# the office's workbooks (freexl, expat, and zlib with its contrib/minizip),
# the very versions of the installed -dev packages, for a build that cannot
# use Debian's binaries (the Windows cross build compiles them from these,
# cmake/workbooks/FromSource.cmake).
#   tools/fetch_workbook_sources.sh DIR
# Does nothing when DIR holds them already. apt-get source checks each file
# against its package's .dsc and applies Debian's patches; the deb-src lines
# it needs are added for the fetch and removed after it.
set -euo pipefail
dir=${1:?usage: tools/fetch_workbook_sources.sh DIR}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
have() { compgen -G "$dir/$1-*/" >/dev/null; }
if have freexl && have expat && have zlib; then exit 0; fi
sudo=
[ "$(id -u)" -eq 0 ] || sudo=sudo
command -v dpkg-source >/dev/null || $sudo apt-get install -y dpkg-dev
list=/etc/apt/sources.list.d/taksor-workbooks-src.sources
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
trap '$sudo rm -f "$list"; $sudo apt-get update -qq || true' EXIT
printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' "Suites: $codename $codename-updates" \
  'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' '' \
  'Types: deb-src' 'URIs: http://deb.debian.org/debian-security' "Suites: $codename-security" \
  'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' | $sudo tee "$list" >/dev/null
$sudo apt-get update -qq
version() { dpkg-query -W -f '${source:Version}' "$1" 2>/dev/null || true; }
want=()
for p in freexl:libfreexl-dev expat:libexpat1-dev zlib:zlib1g-dev; do
  v=$(version "${p#*:}")
  want+=("${p%%:*}${v:+=$v}")
done
(cd "$dir" && apt-get source "${want[@]}")
have freexl && have expat && have zlib || { echo "fetch_workbook_sources: a source tree is missing in $dir" >&2; exit 1; }
