#!/usr/bin/env bash
# The real launcher under Xvfb: on screens of 1024 by 768 and 1920 by 1080 its window lies
# centred (top-left at 392, 301 and 840, 457), measures 240 by 165, has no frame or border, and
# is a normal top-level window titled "Quorbel" with an icon, as a task bar shows it. Each screen
# is a case named by its size, a test of its own in ctest (WindowOnScreen.<size>);
# tests/e2e/harness.sh runs it and says how.
#
#   WindowOnScreenTest.sh SIZE LAUNCHER
set -euo pipefail
LAUNCHER_KIND=linux
screen_size=${1:-}
source "$(dirname "$0")/../e2e/harness.sh"

on_screen() { # left top
    start_launcher
    main=$(find_window any)
    local info
    info=$(xwininfo -id "$main")
    field() { sed -n "s/^ *$1: *//p" <<<"$info"; }
    expect_eq "left" "$1" "$(field 'Absolute upper-left X')"
    expect_eq "top" "$2" "$(field 'Absolute upper-left Y')"
    expect_eq "width" 240 "$(field 'Width')"
    expect_eq "height" 165 "$(field 'Height')"
    expect_eq "border width" 0 "$(field 'Border width')"
    expect_eq "override redirect" no "$(field 'Override Redirect State')"

    # No frame: the window asks the window manager for no decorations at all.
    local hints flags decorations
    hints=$(xprop -id "$main" _MOTIF_WM_HINTS | sed 's/.*= //')
    IFS=', ' read -r flags _ decorations _ <<<"$hints"
    expect_eq "decorations flag set" 1 "$(((flags & 2) != 0))"
    expect_eq "decorations" 0 "$((decorations))"

    # A normal window, which gets a task bar entry (frameless windows also carry a KDE hint).
    expect_eq "normal window type" 1 \
        "$(xprop -id "$main" _NET_WM_WINDOW_TYPE | grep -c '_NET_WM_WINDOW_TYPE_NORMAL' || true)"
    expect_eq "title" '"Quorbel"' "$(xprop -id "$main" _NET_WM_NAME | sed 's/.*= //')"
    expect_eq "icon present" 1 "$(xprop -id "$main" _NET_WM_ICON | grep -c 'Icon (32 x 32)' || true)"
}

case_1024x768() { on_screen 392 301; }
case_1920x1080() { on_screen 840 457; }

run_case "$@"
