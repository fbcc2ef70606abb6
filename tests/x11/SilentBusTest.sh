#!/usr/bin/env bash
# The real launcher on a session bus that takes connections but never answers: its window shows
# all the same (the keyring's wait for the bus is bounded, and Qt's own use of the bus does not
# wait for it), and closing it still ends the program once the boxes about the keyring are
# answered.
# Usage: SilentBusTest.sh path/to/quorbel-launcher
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" != "--on-display" ]; then
    exec "$here/../../scripts/with-xvfb.sh" 1024x768 "$0" --on-display "$(realpath "$1")"
fi
launcher=$2

sandbox=$(mktemp -d)
pid=
bus=
cleanup() {
    for p in $pid $bus; do
        kill "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
    done
    rm -rf "$sandbox"
}
trap cleanup EXIT

# The silent bus: a socket whose connections wait in its queue, never taken nor answered.
python3 -c '
import socket, sys, time
bus = socket.socket(socket.AF_UNIX)
bus.bind(sys.argv[1])
bus.listen(16)
time.sleep(600)' "$sandbox/bus" &
bus=$!
for _ in $(seq 100); do
    [ -S "$sandbox/bus" ] && break
    sleep 0.05
done

(cd "$sandbox" && HOME="$sandbox" XDG_RUNTIME_DIR="$sandbox" \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$sandbox/bus" exec "$launcher") &
pid=$!

# The launcher's windows: the main one (240 by 165), and the boxes it shows, which are answered
# with Return as a player would.
main_window() {
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
        if xdotool getwindowgeometry "$w" | grep -q 'Geometry: 240x165'; then echo "$w"; fi
    done
}
answer_boxes() {
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
        if ! xdotool getwindowgeometry "$w" | grep -q 'Geometry: 240x165'; then
            xdotool windowfocus --sync "$w" key Return 2>/dev/null || true
        fi
    done
}

# The box at start says why the password could not be read; the window shows all the same.
window=
for _ in $(seq 200); do
    window=$(main_window | head -n1)
    [ -n "$window" ] && break
    answer_boxes
    sleep 0.1
done
[ -n "$window" ] || { echo "FAIL: no window on a silent session bus"; exit 1; }
echo "PASS: the window shows"

# Closing saves; the keyring's failure is reported in a box, and answering it ends the program.
"$here/close-window.py" "$window"
for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || break
    answer_boxes
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: the launcher did not end after closing"
    exit 1
fi
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || { echo "FAIL: the launcher ended with $status"; exit 1; }
echo "PASS: closing ends the launcher"
