#!/usr/bin/env bash
# The real launcher under Xvfb: on screens of 1024 by 768 and 1920 by 1080 its window lies
# centred (top-left at 392, 301 and 840, 457), measures 240 by 165, has no frame or border, and
# is a normal top-level window titled "Quorbel" with an icon, as a task bar shows it.
#   WindowOnScreenTest.sh LAUNCHER SCREEN      SCREEN is 1024x768 or 1920x1080
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" != "--on-display" ]; then
    launcher=$(realpath "$1")
    screen=$2
    case $screen in # where the window's top-left corner belongs
        1024x768) x=392 y=301 ;;
        1920x1080) x=840 y=457 ;;
        *) echo "no such screen: $screen" >&2; exit 2 ;;
    esac
    exec "$here/../../scripts/with-xvfb.sh" --no-glx "$screen" "$here/$(basename "$0")" --on-display \
        "$launcher" "$x" "$y"
fi
launcher=$2
want_x=$3
want_y=$4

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

window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Quorbel$' | head -n1)
[ -n "$window" ] || { echo "no window titled Quorbel"; exit 1; }

failed=0
expect() { # name, actual, wanted
    if [ "$2" != "$3" ]; then
        echo "  $1: got '$2', want '$3'"
        failed=1
    fi
}
info=$(xwininfo -id "$window")
field() { sed -n "s/^ *$1: *//p" <<<"$info"; }
expect "left" "$(field 'Absolute upper-left X')" "$want_x"
expect "top" "$(field 'Absolute upper-left Y')" "$want_y"
expect "width" "$(field 'Width')" 240
expect "height" "$(field 'Height')" 165
expect "border width" "$(field 'Border width')" 0
expect "override redirect" "$(field 'Override Redirect State')" no

# No frame: the window asks the window manager for no decorations at all.
hints=$(xprop -id "$window" _MOTIF_WM_HINTS | sed 's/.*= //')
IFS=', ' read -r flags _functions decorations _rest <<<"$hints"
expect "decorations flag set" "$(((flags & 2) != 0))" 1
expect "decorations" "$((decorations))" 0

# A normal window, which gets a task bar entry (frameless windows also carry a KDE hint).
expect "normal window type" \
    "$(xprop -id "$window" _NET_WM_WINDOW_TYPE | grep -c '_NET_WM_WINDOW_TYPE_NORMAL' || true)" 1
expect "title" "$(xprop -id "$window" _NET_WM_NAME | sed 's/.*= //')" '"Quorbel"'
expect "icon present" "$(xprop -id "$window" _NET_WM_ICON | grep -c 'Icon (32 x 32)' || true)" 1
exit "$failed"
