#!/usr/bin/env bash
# tools/apt_deb_src.sh on sample apt sources, one case per folder: the
# deb-src entries it writes, and the source indexes apt then reads from
# them (apt-get --print-uris update, which fetches nothing): one for each
# suite of each deb entry, whichever form the entries were written in.
#   apt_deb_src_test.sh
set -euo pipefail
tool="$(cd "$(dirname "$0")/.." && pwd)/tools/apt_deb_src.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/taksor-apt-src.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0

# The source indexes apt would fetch for the entries in a folder.
source_indexes() {
  mkdir -p "$work/lists/partial"
  apt-get -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$1" -o Dir::State::Lists="$work/lists" \
    -o Debug::NoLocking=1 --print-uris update 2>&1 | sed -n "s|^'\([^']*/source/Sources\)[^']*'.*|\1|p" | sort
}

# check NAME EXPECTED-STATUS: runs the tool on $work/NAME/{sources.list,parts}
# and compares with $work/NAME/expected.{list,sources,indexes}.
check() {
  local name=$1 want_status=$2 dir=$work/$1 status=0
  "$tool" "$dir/out" "$dir/sources.list" "$dir/parts" >"$dir/log" 2>&1 || status=$?
  local verdict=ok
  [ "$status" = "$want_status" ] || verdict="exit status $status, not $want_status"
  for kind in list sources; do
    if [ -f "$dir/expected.$kind" ]; then
      cmp -s "$dir/expected.$kind" "$dir/out/taksor-deb-src.$kind" 2>/dev/null ||
        { verdict="taksor-deb-src.$kind differs"; diff "$dir/expected.$kind" "$dir/out/taksor-deb-src.$kind" || true; }
    elif [ -e "$dir/out/taksor-deb-src.$kind" ]; then
      verdict="taksor-deb-src.$kind written, none expected"
    fi
  done
  if [ -f "$dir/expected.indexes" ] && command -v apt-get >/dev/null; then
    source_indexes "$dir/out" >"$dir/indexes"
    cmp -s "$dir/expected.indexes" "$dir/indexes" ||
      { verdict="apt reads other source indexes"; diff "$dir/expected.indexes" "$dir/indexes" || true; }
  fi
  echo "$name: $verdict"
  [ "$verdict" = ok ] || { cat "$dir/log"; failed=1; }
}

# 1. Debian 12's own form: one deb822 file, the archive and its security
#    archive; apt must see both paragraphs (three suites), not one.
mkdir -p "$work/deb822/parts"
cat >"$work/deb822/parts/debian.sources" <<'S'
Types: deb
# a comment inside a paragraph
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
S
cat >"$work/deb822/expected.sources" <<'S'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

S
cat >"$work/deb822/expected.indexes" <<'S'
http://deb.debian.org/debian-security/dists/bookworm-security/main/source/Sources
http://deb.debian.org/debian/dists/bookworm-updates/main/source/Sources
http://deb.debian.org/debian/dists/bookworm/main/source/Sources
S
check deb822 0

# 2. One-line entries in sources.list and a .list file: a mirror with
#    options, two components; an entry that has its deb-src already is
#    not written twice; comments and a disabled file are not read.
mkdir -p "$work/one-line/parts"
cat >"$work/one-line/sources.list" <<'S'
# the local mirror
deb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://mirror.example.pl/debian bookworm main contrib
deb http://mirror.example.pl/debian bookworm-updates main   # updates
deb http://security.debian.org/debian-security bookworm-security main
deb-src http://security.debian.org/debian-security bookworm-security main
S
echo 'deb http://other.example.com/apt stable main' >"$work/one-line/parts/other.list.disabled"
cat >"$work/one-line/expected.list" <<'S'
deb-src [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://mirror.example.pl/debian bookworm main contrib
deb-src http://mirror.example.pl/debian bookworm-updates main
S
cat >"$work/one-line/expected.indexes" <<'S'
http://mirror.example.pl/debian/dists/bookworm-updates/main/source/Sources
http://mirror.example.pl/debian/dists/bookworm/contrib/source/Sources
http://mirror.example.pl/debian/dists/bookworm/main/source/Sources
S
check one-line 0

# 3. deb822 with what it may hold: an entry with both types (left out), a
#    disabled one (left out), a key written into Signed-By (kept, its
#    continuation lines with it), and both forms side by side.
mkdir -p "$work/mixed/parts"
cat >"$work/mixed/parts/a.sources" <<'S'
Types: deb deb-src
URIs: http://both.example.com/debian
Suites: bookworm
Components: main

Types: deb
URIs: http://off.example.com/debian
Suites: bookworm
Components: main
Enabled: no
S
cat >"$work/mixed/parts/b.sources" <<'S'
Types: deb
URIs: http://keyed.example.com/debian
Suites: bookworm
Components: main non-free-firmware
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGPL0BUBEADmW5NdOOHwPIJlgPu6JDcKw/NZJPR8lsD9K7UzurqM7uYEd+Nd
 -----END PGP PUBLIC KEY BLOCK-----
S
echo 'deb http://old.example.com/debian bookworm main' >"$work/mixed/parts/old.list"
cat >"$work/mixed/expected.list" <<'S'
deb-src http://old.example.com/debian bookworm main
S
cat >"$work/mixed/expected.sources" <<'S'
Types: deb-src
URIs: http://keyed.example.com/debian
Suites: bookworm
Components: main non-free-firmware
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGPL0BUBEADmW5NdOOHwPIJlgPu6JDcKw/NZJPR8lsD9K7UzurqM7uYEd+Nd
 -----END PGP PUBLIC KEY BLOCK-----

S
check mixed 0

# 4. No archive at all: an error, nothing written.
mkdir -p "$work/none/parts"
echo '# nothing here' >"$work/none/sources.list"
check none 1

exit $failed
