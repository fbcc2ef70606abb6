#!/usr/bin/env bash
# Runs a command on a private Xvfb display with one screen of the given size at 96 dots per
# inch, and stops the display afterwards. For example:
#   scripts/with-xvfb.sh 1024x768 xwininfo -root
# With --no-glx first the display offers no OpenGL (GLX): it then starts a second or more sooner,
# without loading the software renderer, which the tests use since the launcher draws without it.
set -euo pipefail
extensions=()
if [ "${1:-}" = --no-glx ]; then
    extensions=(-extension GLX)
    shift
fi
size=$1
shift

work=$(mktemp -d)
xvfb=
cleanup() {
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it, with a newline, once it accepts clients.
Xvfb -displayfd 3 -screen 0 "${size}x24" -dpi 96 -nolisten tcp "${extensions[@]}" 3>"$work/display" \
    2>"$work/xvfb.log" &
xvfb=$!
# A generous limit: a loaded machine may run several displays and tests at once.
deadline=$((SECONDS + 30))
while [ "$SECONDS" -lt "$deadline" ]; do
    if grep -q . "$work/display" 2>/dev/null && [ "$(tail -c1 "$work/display" | od -An -c | tr -d ' ')" = '\n' ]; then
        break
    fi
    if ! kill -0 "$xvfb" 2>/dev/null; then
        cat "$work/xvfb.log" >&2
        echo "Xvfb did not start" >&2
        exit 1
    fi
    sleep 0.05
done
if ! grep -q . "$work/display"; then
    echo "Xvfb gave no display number in time" >&2
    exit 1
fi

status=0
DISPLAY=":$(head -n1 "$work/display")" "$@" || status=$?
exit "$status"
