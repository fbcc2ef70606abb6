#!/usr/bin/env bash
# Takes screenshots of the launcher's two pages under Xvfb into docs/. Builds first when the
# program is missing. Usage: scripts/screenshots.sh [path/to/quorbel-launcher]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

if [ "${1:-}" != "--on-display" ]; then
    launcher=${1:-build/app/quorbel-launcher}
    if [ ! -x "$launcher" ]; then
        scripts/run.sh
    fi
    exec scripts/with-xvfb.sh 1024x768 "$0" --on-display "$(realpath "$launcher")"
fi
launcher=$2

# The program runs in a folder of its own, away from the user's files.
sandbox=$(mktemp -d)
pid=
cleanup() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$sandbox"
}
trap cleanup EXIT
(cd "$sandbox" && HOME="$sandbox" XDG_RUNTIME_DIR="$sandbox" exec "$launcher") &
pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quorbel$' | head -n1)
xdotool windowfocus --sync "$window"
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

shoot game-options.png
# "Server options" is the second tab, about 130 pixels into the strip at 10, 10.
xdotool mousemove --sync $((X + 140)) $((Y + 20)) click 1
xdotool mousemove --sync $((X + 235)) $((Y + 160))
shoot server-options.png
