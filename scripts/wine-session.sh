#!/usr/bin/env bash
# Runs a command with a throwaway Wine prefix, so that Windows programs run under Wine without
# touching the user's own prefix:
#   - WINEPREFIX is a fresh folder under a temporary one, made once with `wineboot -i`;
#   - Wine is quiet (WINEDEBUG=-all), asks for no Mono or Gecko and makes no menu entries;
#   - Tahoma and Wine's other fonts are in the prefix, the theme is the classic one, and the X11
#     driver leaves windows unmanaged, as on a desktop without a window manager;
#   - the wineserver is started before the command and stays up throughout (a cold one makes
#     every program start seconds slower), and is stopped afterwards.
# Everything is removed afterwards; the command's exit status is kept. It nests inside
# scripts/private-session.sh and scripts/with-xvfb.sh (without a display, windowless programs
# still run).
#
#   scripts/wine-session.sh COMMAND [ARGUMENT...]
set -euo pipefail

if [ $# -eq 0 ]; then
    echo "usage: $0 COMMAND [ARGUMENT...]" >&2
    exit 2
fi
for tool in wine wineboot wineserver; do
    if ! command -v "$tool" >/dev/null; then
        echo "wine session: $tool is not installed (scripts/install-deps.sh)" >&2
        exit 1
    fi
done

session=$(mktemp -d "${TMPDIR:-/tmp}/quorbel-wine-XXXXXX")
export WINEPREFIX=$session/prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
unset WINEARCH WINESERVER WINELOADER

stop_wine() {
    timeout 30 wineserver -k </dev/null >/dev/null 2>&1 || true
    timeout 30 wineserver -w </dev/null >/dev/null 2>&1 || true
}
trap 'stop_wine; rm -rf "$session"' EXIT

# Runs one set-up step with a time limit, showing its output only when it fails.
step() {
    local limit=$1
    shift
    if ! timeout "$limit" "$@" </dev/null >"$session/step.log" 2>&1; then
        echo "wine session: '$*' failed or took longer than ${limit}s" >&2
        cat "$session/step.log" >&2
        exit 1
    fi
}

mkdir "$WINEPREFIX"
step 30 wineserver -p
step 180 wineboot -i

fonts=$WINEPREFIX/drive_c/windows/Fonts
mkdir -p "$fonts"
cp /usr/share/wine/fonts/*.ttf "$fonts/" 2>/dev/null || {
    echo "wine session: Wine's fonts are missing (the package fonts-wine)" >&2
    exit 1
}

cat >"$session/settings.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\ThemeManager]
"ThemeActive"="0"
"DllName"=-

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"
REG
step 60 wine regedit /S "$session/settings.reg"
# Wine's own background programs start with the first program; let them settle before the command.
step 60 wine cmd /c exit 0

status=0
"$@" || status=$?
exit "$status"
