#!/usr/bin/env bash
# "taksor" typed in cmd.exe, under Wine: cmd.exe runs the console twin
# taksor.com (before taksor.exe), waits for it and sets %ERRORLEVEL%; on the
# console the report shows its Polish letters (written as UTF-16 with
# WriteConsoleW), and sent to a file or a pipe it is the Linux program's
# UTF-8, byte for byte; a report longer than the console's buffer shows
# every letter whole.
# With a fourth argument, a program that records its command line, started
# by taksor.com in taksor.exe's place, shows the window program started
# with the arguments as they were typed.
#   console_test.sh LINUX-PROGRAM FOLDER-WITH-TAKSOR.COM-AND-TAKSOR.EXE WORK-FOLDER [RECORDER.EXE]
# The console is Wine's on a pseudo-terminal (script), whose text this reads.
set -euo pipefail
linux=$(cd "$(dirname "$1")" && pwd)/$(basename "$1") programs=$(cd "$2" && pwd) out=$3 recorder=${4:-}
[ -z "$recorder" ] || recorder=$(cd "$(dirname "$recorder")" && pwd)/$(basename "$recorder")
wine_run="$(cd "$(dirname "$0")/../.." && pwd)/tools/wine.sh"
rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)
cp "$programs/taksor.com" "$programs/taksor.exe" "$out/"
cd "$out"
fail() { echo "FAIL: $*" >&2; exit 1; }
export LC_ALL=C.UTF-8

# What a terminal shows, from what Wine's console wrote to it: cursor moves
# to the right as blanks, no other control sequences, no CR.
screen() { perl -pe 's/\e\[(\d*)C/" " x ($1 || 1)/ge; s/\e\[[0-9;?]*[A-Za-z]//g; s/\r//g; s/ +$//' "$1"; }

"$linux" --search mąka >linux.out 2>linux.err || fail "the Linux program failed"
"$linux" --bogus >/dev/null 2>linux-bogus.err && fail "the Linux program took --bogus"

# 1. On a console: cmd.exe waits for each run and sees its exit status.
timeout 300 script -qec "stty cols 250 rows 50; '$wine_run' cmd /v:on /c 'taksor --search mąka & echo status=!ERRORLEVEL! & taksor --bogus & echo status=!ERRORLEVEL!'" \
  /dev/null >console.raw 2>&1 </dev/null || true
screen console.raw >console.txt
{ cat linux.out linux.err; echo "status=0"; cat linux-bogus.err; echo "status=2"; } >console.expected
# Wine's console ends the text with a blank line of its own at most.
sed -i -e '/^$/{$d}' console.txt
if ! diff console.expected console.txt >console.diff; then
  head -n 20 console.diff >&2
  fail "the console does not show the report, its status line and the exit status in turn"
fi
echo "console: $(wc -l <console.txt) lines as the Linux program prints them, Polish letters included; %ERRORLEVEL% 0 and 2"

# 2. To a file, through cmd.exe's redirection: UTF-8, LF, byte for byte.
timeout 300 "$wine_run" cmd /c 'taksor --search mąka >report.txt 2>status.txt' </dev/null >/dev/null 2>&1 || true
cmp -s linux.out report.txt || fail "the report written to a file differs from the Linux program's"
cmp -s linux.err status.txt || fail "the status line written to a file differs from the Linux program's"
echo "file: $(wc -c <report.txt) bytes, the same as the Linux program's"

# 3. Through a pipe.
timeout 300 "$wine_run" cmd /c 'taksor --search mąka' </dev/null 2>/dev/null | cat >pipe.out || true
cmp -s linux.out pipe.out || fail "the report through a pipe differs from the Linux program's"
echo "pipe: the same bytes as the Linux program's"

# 4. A report longer than the console's output buffer (16 KiB), with a
# Polish letter across one of the buffer's ends: written to the console a
# buffer at a time, every letter still shows whole.
"$linux" --search łó >long.out 2>long.err || fail "the Linux program failed"
cut=no size=$(wc -c <long.out)
for ((k = 16384; k < size; k += 16384)); do
  byte=$(od -An -tu1 -j "$k" -N 1 long.out | tr -d ' ')
  ((byte >= 128 && byte < 192)) && cut=yes
done
[ "$cut" = yes ] || fail "the long report has no letter across a 16 KiB end: choose another search"
timeout 300 script -qec "stty cols 500 rows 50; '$wine_run' cmd /c 'taksor --search łó'" /dev/null >long.raw 2>&1 </dev/null || true
screen long.raw >long.txt
sed -i -e '/^$/{$d}' long.txt
cat long.out long.err >long.expected
if ! diff long.expected long.txt >long.diff; then
  head -n 6 long.diff >&2
  fail "the console shows a long report otherwise than the Linux program prints it"
fi
echo "long report: $size bytes on the console, whole letters across the buffer's ends"

# 5. Arguments that ask for the window: taksor.com starts the program
# beside it with them as they were typed, and returns at once.
[ -n "$recorder" ] || exit 0
mkdir -p window
cp taksor.com window/
cp "$recorder" window/taksor.exe
(cd window && TAKSOR_ARGUMENTS_FILE="Z:$out/window/arguments.txt" \
  timeout 300 "$wine_run" taksor.com --data 'D:\dane PKD' </dev/null >/dev/null 2>&1) ||
  fail "taksor.com did not return 0 for the window's arguments"
for _ in $(seq 100); do [ -s window/arguments.txt ] && break; sleep 0.2; done
[ -s window/arguments.txt ] || fail "taksor.com started no program beside it"
line=$(cat window/arguments.txt)
case "$line" in
  '"'*'\taksor.exe" --data "D:\dane PKD"') ;;
  *) fail "the window program was started as: $line" ;;
esac
echo "window: taksor.exe started with the arguments as typed"
