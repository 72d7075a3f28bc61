#!/usr/bin/env bash
# Fetches and unpacks Debian's source packages of the libraries that read
# the office's workbooks (freexl, expat, and zlib with its contrib/minizip),
# the very versions of the installed -dev packages where they are installed.
# Every build compiles FreeXL from this source with our fixes
# (tools/workbook-patches, applied by cmake/workbooks/FromSource.cmake); the
# Windows cross build compiles expat and zlib from it too. CMake runs this
# script when it configures a build whose folder lacks them.
#   tools/fetch_workbook_sources.sh DIR
# Does nothing when DIR holds them already. apt-get source checks each file
# against its package's .dsc and applies Debian's patches. The deb-src
# entries it needs are derived from this machine's own apt sources
# (tools/apt_deb_src.sh) and read through apt lists of DIR's own: the
# machine's apt setup is left as it was, and no administrator rights are
# needed (only dpkg-dev, for dpkg-source).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:?usage: tools/fetch_workbook_sources.sh DIR}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
have() { compgen -G "$dir/$1-[0-9]*/" >/dev/null; }
# Two builds configured at once fetch once.
exec 9>"$dir/.lock"
flock 9
if have freexl && have expat && have zlib; then exit 0; fi
for t in apt-get dpkg-source; do
  command -v "$t" >/dev/null || { echo "fetch_workbook_sources: $t not found (Debian's dpkg-dev; tools/build.sh installs it)" >&2; exit 1; }
done

apt_work=$dir/apt
rm -rf "$apt_work"
mkdir -p "$apt_work/lists/partial" "$apt_work/cache/archives/partial"
trap 'rm -rf "$apt_work"' EXIT
"$root/tools/apt_deb_src.sh" "$apt_work/sources" >/dev/null
# Entries of the machine's that are deb-src already are read as they are.
eval "$(apt-config shell list Dir::Etc::sourcelist/f parts Dir::Etc::sourceparts/d)"
for f in ${list:+"$list"} "${parts:-/etc/apt/sources.list.d}"/*.list "${parts:-/etc/apt/sources.list.d}"/*.sources; do
  [ -f "$f" ] && grep -qiE '^[[:space:]]*(deb-src[[:space:]]|types:.*deb-src)' "$f" && cp "$f" "$apt_work/sources/machine-$(basename "$f")"
done
apt_own=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_work/sources"
         -o Dir::State::Lists="$apt_work/lists" -o Dir::Cache="$apt_work/cache"
         -o Debug::NoLocking=1 -o APT::Sandbox::User="$(id -un)")
apt-get "${apt_own[@]}" update -qq || { echo "fetch_workbook_sources: the source indexes cannot be read (apt-get update)" >&2; exit 1; }
version() { dpkg-query -W -f '${source:Version}' "$1" 2>/dev/null || true; }
for p in freexl:libfreexl-dev expat:libexpat1-dev zlib:zlib1g-dev; do
  name=${p%%:*} v=$(version "${p#*:}")
  have "$name" && continue
  # The installed version's source, else (gone from the archive, or no
  # -dev package installed) the archive's own.
  (cd "$dir" && { [ -n "$v" ] && apt-get "${apt_own[@]}" source -qq "$name=$v" 2>/dev/null ||
                  apt-get "${apt_own[@]}" source -qq "$name"; }) >/dev/null ||
    { echo "fetch_workbook_sources: apt-get source $name failed" >&2; exit 1; }
done
have freexl && have expat && have zlib || { echo "fetch_workbook_sources: a source tree is missing in $dir" >&2; exit 1; }
