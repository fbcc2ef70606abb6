#!/usr/bin/env bash
# quorbel-launcher.exe is one file that runs with nothing installed: it imports only DLLs that
# every Windows has (no C++ runtime, libgcc or winpthread DLL), and it is a GUI program.
#
#   ImportsTest.sh LAUNCHER.exe OBJDUMP
set -euo pipefail
launcher=$1
objdump=$2

allowed=" ADVAPI32.dll COMCTL32.dll GDI32.dll KERNEL32.dll msvcrt.dll USER32.dll "
imports=$("$objdump" -p "$launcher" | awk '/DLL Name:/ {print $3}')
[ -n "$imports" ] || { echo "FAIL: no imports found in $launcher" >&2; exit 1; }
status=0
for dll in $imports; do
    if [[ "$allowed" != *" $dll "* ]]; then
        echo "FAIL: $launcher imports $dll" >&2
        status=1
    fi
done
subsystem=$("$objdump" -p "$launcher" | awk '/^Subsystem/ {print $2}')
if [ "$subsystem" != 00000002 ]; then
    echo "FAIL: the subsystem is $subsystem, not the Windows GUI (2)" >&2
    status=1
fi
[ "$status" = 0 ] && echo "PASS: imports $(echo $imports), a GUI program"
exit "$status"
