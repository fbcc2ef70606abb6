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

# Starts Xvfb, which picks a free display number and writes it, with a newline, once it accepts
# clients; true when the display then answers. A display number that another test's Xvfb has
# just given up may still be held by that server's last steps, and the new server then ends
# right after naming it: the caller starts another.
start_xvfb() {
    : >"$work/display"
    # -noreset: by default an X server resets itself when its last client leaves, and closes any
    # client that connected meanwhile before its set-up was answered. The readiness check below
    # is such a last client, so the command's first program could otherwise find the display
    # gone ("could not connect to display").
    Xvfb -displayfd 3 -noreset -screen 0 "${size}x24" -dpi 96 -nolisten tcp "${extensions[@]}" \
        3>"$work/display" 2>"$work/xvfb.log" &
    xvfb=$!
    # A generous limit: a loaded machine may run several displays and tests at once.
    local deadline=$((SECONDS + 30))
    while [ "$SECONDS" -lt "$deadline" ]; do
        if grep -q . "$work/display" 2>/dev/null &&
            [ "$(tail -c1 "$work/display" | od -An -c | tr -d ' ')" = '\n' ]; then
            break
        fi
        kill -0 "$xvfb" 2>/dev/null || return 1
        sleep 0.05
    done
    grep -q . "$work/display" || return 1
    kill -0 "$xvfb" 2>/dev/null &&
        timeout 10 xdpyinfo -display ":$(head -n1 "$work/display")" >/dev/null 2>&1
}

for attempt in 1 2 3 4 5; do
    start_xvfb && break
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    xvfb=
    if [ "$attempt" = 5 ]; then
        cat "$work/xvfb.log" >&2
        echo "Xvfb did not start" >&2
        exit 1
    fi
done

status=0
DISPLAY=":$(head -n1 "$work/display")" "$@" || status=$?
if [ "$status" -ne 0 ]; then
    # What the display went through, for a failure that may lie with it.
    if kill -0 "$xvfb" 2>/dev/null; then state="still runs"; else state="has ended"; fi
    echo "Xvfb of display :$(head -n1 "$work/display") $state; its log:" >&2
    cat "$work/xvfb.log" >&2
fi
exit "$status"
