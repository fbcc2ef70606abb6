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
# With QUORBEL_WINE_PREFIX_CACHE naming a folder (scripts/test.sh sets it for its run), the first
# session keeps a copy of its prefix there, as it is right after the set-up, and every later
# session starts from a copy of that (scripts/copy-wine-prefix.sh) instead of making its own
# (`wineboot -i` takes about 20 s).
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

make_prefix() {
    mkdir "$WINEPREFIX"
    step 30 wineserver -p
    step 180 wineboot -i
    # The user's folders (Documents, Desktop, ...) come as links to $HOME; plain folders instead,
    # so that the prefix holds nothing outside itself and a copy of it serves any session.
    local link
    find "$WINEPREFIX/drive_c/users" -type l -print0 | while IFS= read -r -d '' link; do
        rm "$link"
        mkdir "$link"
    done

    local fonts=$WINEPREFIX/drive_c/windows/Fonts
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
}

cache=${QUORBEL_WINE_PREFIX_CACHE:-}
if [ -z "$cache" ]; then
    make_prefix
else
    # One session at a time makes or copies the kept prefix.
    mkdir -p "$cache"
    exec 9>"$cache/lock"
    flock 9
    if [ -f "$cache/ready" ]; then
        "$(dirname "$0")/copy-wine-prefix.sh" "$cache/prefix" "$WINEPREFIX"
    else
        make_prefix
        # The wineserver writes the registry down when it ends.
        stop_wine
        rm -rf "$cache/prefix"
        cp -a "$WINEPREFIX" "$cache/prefix"
        touch "$cache/ready"
    fi
    exec 9>&-
    step 30 wineserver -p
fi
# Wine's own background programs start with the first program; let them settle before the command.
step 60 wine cmd /c exit 0

status=0
"$@" || status=$?
exit "$status"
