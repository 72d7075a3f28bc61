#!/usr/bin/env bash
# tools/wine.sh with a stand-in for Wine: a test program that ends with an
# error before writing a line is started again (twice at most), one that
# wrote anything is not, and a program that is no test is never started
# again. The stand-in follows a plan, one word a start: "silent" ends with
# status 53 and no output, "fails" writes a line and ends with 1, "passes"
# writes a line and ends with 0, "complains" writes to standard error only
# and ends with 1.
#   wine_retry_test.sh
set -euo pipefail
tool="$(cd "$(dirname "$0")/.." && pwd)/tools/wine.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/taksor-wine-retry.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0

# A build folder as wine.sh finds one, with a prefix already set up.
mkdir -p "$work/build/tests" "$work/build/wineprefix" "$work/bin"
touch "$work/build/CMakeCache.txt" "$work/build/wineprefix/system.reg" "$work/build/tests/unit.exe"
cat >"$work/bin/wine" <<'FAKE'
#!/usr/bin/env bash
n=$(( $(cat "$PLAN_DIR/starts" 2>/dev/null || echo 0) + 1 ))
echo "$n" >"$PLAN_DIR/starts"
read -r -a plan <"$PLAN_DIR/plan"
case ${plan[$((n - 1))]:-passes} in
  silent) exit 53 ;;
  fails) echo "[  FAILED  ] start $n"; exit 1 ;;
  passes) echo "[  PASSED  ] start $n"; exit 0 ;;
  complains) echo "no such DLL" >&2; exit 1 ;;
esac
FAKE
printf '#!/bin/sh\nexit 1\n' >"$work/bin/wineserver" # a server runs already
chmod +x "$work/bin/wine" "$work/bin/wineserver"

# check PLAN ARGUMENTS WANT-STATUS WANT-STARTS WANT-OUTPUT: the program's
# arguments after the test program's name.
check() {
  local plan=$1 args=$2 want_status=$3 want_starts=$4 want_output=$5 status=0
  echo "$plan" >"$work/plan"
  rm -f "$work/starts"
  # shellcheck disable=SC2086 # the arguments are words on purpose
  PATH="$work/bin:$PATH" PLAN_DIR=$work "$tool" "$work/build/tests/unit.exe" $args \
    >"$work/out" 2>"$work/err" || status=$?
  local starts output verdict=ok
  starts=$(cat "$work/starts")
  output=$(cat "$work/out")
  [ "$status" = "$want_status" ] || verdict="exit status $status, not $want_status"
  [ "$starts" = "$want_starts" ] || verdict="started $starts times, not $want_starts"
  [ "$output" = "$want_output" ] || verdict="output '$output', not '$want_output'"
  if [ "$starts" -gt 1 ] && ! grep -q "started again" "$work/err"; then verdict="no word of the new start"; fi
  echo "$plan | $args: $verdict"
  [ "$verdict" = ok ] || { cat "$work/err"; failed=1; }
}

check "silent passes" "--gtest_filter=A.B" 0 2 "[  PASSED  ] start 2"
check "silent silent passes" "--gtest_filter=A.B" 0 3 "[  PASSED  ] start 3"
check "silent silent silent passes" "--gtest_filter=A.B" 53 3 ""
check "fails passes" "--gtest_filter=A.B" 1 1 "[  FAILED  ] start 1"
check "complains passes" "--gtest_filter=A.B" 1 1 ""
check "silent passes" "--search rower" 53 1 ""
exit $failed
