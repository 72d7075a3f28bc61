#!/usr/bin/env bash
# Source-package entries (deb-src) for the very archives this machine's
# apt installs its packages from: the same addresses, suites, components and
# keys as its deb entries, in either of apt's two forms (one-line entries in
# sources.list and *.list files, deb822 paragraphs in *.sources files), so
# that `apt-get source` fetches the source of what is installed, from a
# mirror too. tools/build_qt_windows_kit.sh uses it before `apt-get source`.
#   tools/apt_deb_src.sh OUT_FOLDER [SOURCES_LIST [SOURCES_PARTS]]
# SOURCES_LIST and SOURCES_PARTS default to apt's own (apt-config:
# Dir::Etc::sourcelist, Dir::Etc::sourceparts). Writes, where there is
# something to write, OUT_FOLDER/taksor-deb-src.list (one-line entries) and
# OUT_FOLDER/taksor-deb-src.sources (deb822 paragraphs, each ended by a
# blank line); an archive that already has its deb-src entry is left out,
# as are disabled entries. Prints what it wrote; exits with 1 if the
# machine has no deb entry at all.
set -euo pipefail
out=$1
list=${2:-} parts=${3:-}
if [ -z "$list" ] || [ -z "$parts" ]; then
  eval "$(apt-config shell list_default Dir::Etc::sourcelist/f parts_default Dir::Etc::sourceparts/d)"
  list=${list:-${list_default:-/etc/apt/sources.list}}
  parts=${parts:-${parts_default:-/etc/apt/sources.list.d}}
fi
mkdir -p "$out"

# The files apt reads: sources.list, then parts/*.list and parts/*.sources.
one_line=() deb822=()
[ -f "$list" ] && one_line+=("$list")
for f in "$parts"/*.list; do [ -f "$f" ] && one_line+=("$f"); done
for f in "$parts"/*.sources; do [ -f "$f" ] && deb822+=("$f"); done

# One-line entries: "deb [options] URI SUITE [COMPONENT...]" becomes the
# same line with deb-src; one that is there already is not written twice.
: >"$out/taksor-deb-src.list"
if [ ${#one_line[@]} -gt 0 ]; then
  awk '
    { sub(/#.*/, "") }
    $1 == "deb" || $1 == "deb-src" {
      type = $1; $1 = ""; line = substr($0, 2)
      if (type == "deb-src") have[line] = 1; else want[++n] = line
    }
    END { for (i = 1; i <= n; i++) if (!(want[i] in have) && !(want[i] in done)) { print "deb-src " want[i]; done[want[i]] = 1 } }
  ' "${one_line[@]}" >"$out/taksor-deb-src.list"
fi

# deb822 paragraphs: each one of type deb (and not deb-src already), not
# disabled, again with "Types: deb-src" and every other field as it was
# (a key written into Signed-By included); paragraphs apart by a blank line.
: >"$out/taksor-deb-src.sources"
if [ ${#deb822[@]} -gt 0 ]; then
  awk '
    function flush(   i, types, enabled) {
      if (n == 0) return
      types = ""; enabled = 1
      for (i = 1; i <= n; i++) {
        if (tolower(p[i]) ~ /^types:/) types = " " substr(p[i], 7) " "
        if (tolower(p[i]) ~ /^enabled:[ \t]*no[ \t]*$/) enabled = 0
      }
      gsub(/[ \t]+/, " ", types)
      if (enabled && types ~ / deb / && types !~ / deb-src /) {
        for (i = 1; i <= n; i++) print (tolower(p[i]) ~ /^types:/ ? "Types: deb-src" : p[i])
        print ""
      }
      n = 0
    }
    FNR == 1 { flush() }
    /^#/ { next }
    /^[ \t]*$/ { flush(); next }
    { p[++n] = $0 }
    END { flush() }
  ' "${deb822[@]}" >"$out/taksor-deb-src.sources"
fi

found=0
for f in "$out/taksor-deb-src.list" "$out/taksor-deb-src.sources"; do
  if [ -s "$f" ]; then found=1; else rm -f "$f"; fi
done
if [ "$found" = 0 ]; then
  # Nothing to add: either every archive has its deb-src entry already, or
  # there is no archive at all.
  if ! cat "${one_line[@]}" /dev/null 2>/dev/null | grep -q '^[[:space:]]*deb-src[[:space:]]' &&
     ! cat "${deb822[@]}" /dev/null 2>/dev/null | grep -qi '^types:.*deb-src'; then
    echo "apt_deb_src: no deb entry in $list or $parts/*.list, *.sources" >&2
    exit 1
  fi
fi
for f in "$out"/taksor-deb-src.*; do [ -f "$f" ] && { echo "== $f"; cat "$f"; }; done
exit 0
