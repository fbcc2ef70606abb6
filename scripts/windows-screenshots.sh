#!/usr/bin/env bash
# Takes screenshots of the Windows launcher's two pages, under Wine on Xvfb, into docs/
# (windows-game-options.png, windows-server-options.png). Builds first when the program is
# missing. Usage: scripts/windows-screenshots.sh [path/to/quorbel-launcher.exe]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

if [ "${1:-}" != "--in-session" ]; then
    launcher=${1:-build-windows/win32/quorbel-launcher.exe}
    if [ ! -e "$launcher" ]; then
        cmake --preset windows >/dev/null
        cmake --build build-windows -j2 --target quorbel-launcher
    fi
    exec scripts/with-xvfb.sh 1024x768 scripts/wine-session.sh "$0" --in-session \
        "$(realpath "$launcher")"
fi
launcher=$2

# The program runs in a game folder of its own, away from the user's files.
game=$(mktemp -d)
pid=
cleanup() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$game"
}
trap cleanup EXIT
cp "$launcher" "$game/quorbel-launcher.exe"
(cd "$game" && exec wine quorbel-launcher.exe) >/dev/null 2>&1 &
pid=$!

window=
for _ in $(seq 400); do
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        if xdotool getwindowgeometry "$w" | grep -q 'Geometry: 240x165'; then
            window=$w
        fi
    done
    [ -n "$window" ] && break
    sleep 0.05
done
[ -n "$window" ] || { echo "the launcher's window did not appear" >&2; exit 1; }
xdotool windowfocus --sync "$window" 2>/dev/null || true
eval "$(xdotool getwindowgeometry --shell "$window")" # X, Y, WIDTH, HEIGHT

# Waits until the window's picture has stopped changing, then saves it.
shoot() {
    local previous= current
    for _ in $(seq 40); do
        sleep 0.25
        current=$(import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage ppm:- | md5sum)
        if [ "$current" = "$previous" ]; then
            break
        fi
        previous=$current
    done
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$root/docs/$1"
    echo "docs/$1"
}

# The pointer rests outside the window, so that no hint covers it.
xdotool mousemove --sync $((X + WIDTH + 40)) $((Y + HEIGHT + 40))
shoot windows-game-options.png
# "Server options" is the second tab, about 130 pixels into the strip at 10, 10.
xdotool mousemove --sync $((X + 140)) $((Y + 18)) click 1
xdotool mousemove --sync $((X + WIDTH + 40)) $((Y + HEIGHT + 40))
shoot windows-server-options.png
