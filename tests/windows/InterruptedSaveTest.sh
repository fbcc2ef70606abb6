#!/usr/bin/env bash
# Saves that the system stops halfway, under Wine: the program may write no more than 4 KiB
# (RLIMIT_FSIZE), and the file it saves is larger.
#   - a refused write (SIGXFSZ ignored, so the write fails, as on a full disk): the save reports
#     an I/O error, the old file is whole and nothing is left beside it;
#   - a kill during the write (SIGXFSZ): the old file is whole; the new file that the killed save
#     left behind is removed by the next save, which writes the file whole.
#
#   InterruptedSaveTest.sh SAVE-SETTINGS-EXE    (inside scripts/wine-session.sh)
set -euo pipefail
program=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"

fail() {
    echo "FAIL: $*" >&2
    ls -la >&2
    exit 1
}
printf '5\r\n0\r\n3\r\n8\r\nOld Server\r\n\r\n' >old
printf '2\r\n1\r\n2\r\n4\r\nnnnnnnnnnn\r\n\r\n' >new
cp old launcher.ini
entries() { LC_ALL=C ls -A | grep -v -x -e old -e new | tr '\n' ' '; }

# The session's wineserver and Wine's background programs run before the limited starts. A
# wineserver that one of them started would inherit the limit and end at its first larger write
# ("wineserver crashed"), and background programs that they started would inherit the limit too
# and hold this test's output open. (wineserver -p ends with status 2 where one runs already.)
timeout 60 wineserver -p </dev/null >/dev/null 2>&1 || [ $? -eq 2 ] ||
    fail "the wineserver did not start"
timeout 60 wine cmd /c exit 0 </dev/null >/dev/null 2>&1 || fail "Wine did not start"

status=0
(trap '' XFSZ && exec prlimit --fsize=4096 wine "$program" 100000) || status=$?
[ "$status" -eq 3 ] || fail "refused write: exit status $status, not 3 (an I/O error)"
cmp -s old launcher.ini || fail "refused write: the old file changed"
[ "$(entries)" = "launcher.ini " ] || fail "refused write: left $(entries)"

status=0
prlimit --fsize=4096 wine "$program" 100000 2>/dev/null || status=$?
[ "$status" -gt 128 ] || fail "kill: exit status $status, not a signal's"
cmp -s old launcher.ini || fail "kill: the old file changed"
[[ "$(entries)" =~ ^\.launcher\.ini\.[0-9A-Za-z]{8}\ launcher\.ini\ $ ]] ||
    fail "kill: expected the old file and one new file beside it, found $(entries)"

wine "$program" 10 || fail "the next save failed"
cmp -s new launcher.ini || fail "the next save did not write the file whole"
[ "$(entries)" = "launcher.ini " ] || fail "the next save left $(entries)"
echo "interrupted saves: old file whole, nothing left behind"
