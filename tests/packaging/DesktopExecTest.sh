#!/usr/bin/env bash
# The desktop entry's Exec key as packaging/linux/DesktopExec.cmake writes it, for game folders and
# program paths with every character that the desktop entry format reserves in Exec: the entry
# validates, and GLib's launcher (gio launch, as desktops start menu entries) passes the program
# exactly the folder, as one argument.
#   DesktopExecTest.sh SOURCE_DIR
set -euo pipefail
source_dir=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
check() { # description, command...
    local what=$1
    shift
    if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failed=1; fi
}

# Writes the Exec value for a program and a folder, given in files, to the file exec.
cat >"$work/exec.cmake" <<'CMAKE'
include(${source_dir}/packaging/linux/DesktopExec.cmake)
file(READ ${work}/program program)
file(READ ${work}/folder folder)
desktop_exec_argument(program "${program}")
desktop_exec_argument(folder "${folder}")
file(WRITE ${work}/exec "${program} ${folder}")
CMAKE

# A stand-in program that writes its arguments, each ended by a NUL byte.
mkdir -p "$work/a bin \$x"
recorder=$work/a\ bin\ \$x/record
cat >"$recorder" <<SCRIPT
#!/bin/sh
printf '%s\0' "\$@" >'$work/got.tmp' && mv '$work/got.tmp' '$work/got'
SCRIPT
chmod +x "$recorder"

# The desktop's start returns before the program has written; wait for its record.
wait_for_record() {
    local deadline=$((SECONDS + 30))
    until [ -e "$work/got" ]; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

entry=$work/test.desktop
for folder in /opt/quorbel "/home/me/My Games/Quorbel" "/g/\"quoted\" 'single'" '/g/back\slash\\' \
    '/g/$HOME ${x} `id` $(id)' '/g/100% %f %U %%' '/g/a>b<c~d|e&f;g*h?i#j(k)' \
    $'/g/tab\there' $'/g/line\nbreak' '/g/ä € ✓' '/g/=equals=' '/g/-dash'; do
    printf '%s' "$recorder" >"$work/program"
    printf '%s' "$folder" >"$work/folder"
    cmake -Dsource_dir="$source_dir" -Dwork="$work" -P "$work/exec.cmake"
    printf '[Desktop Entry]\nType=Application\nName=Test\nExec=%s\n' "$(cat "$work/exec")" >"$entry"
    shown=$(printf '%q' "$folder")
    check "$shown: the entry is valid" desktop-file-validate "$entry"
    rm -f "$work/got"
    # No session bus: the start must not depend on one.
    env -u DBUS_SESSION_BUS_ADDRESS timeout 30 gio launch "$entry" >/dev/null 2>&1 || true
    if wait_for_record; then
        check "$shown: passed as one argument" cmp -s <(printf '%s\0' "$folder") "$work/got"
    else
        check "$shown: the program was started" false
    fi
done
exit "$failed"
